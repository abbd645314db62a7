#include "engine/VectorFlips.h"

#include <cstdint>

#include "engine/BitMoves.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define REVERSI_VECTOR_FLIPS 1
#endif

namespace vectorflips {

#ifdef REVERSI_VECTOR_FLIPS

namespace {

// Ternary-logic truth tables, operands a, b, c as 0xf0, 0xcc, 0xaa.
constexpr int TERN_A = 0xf0, TERN_B = 0xcc, TERN_C = 0xaa;
constexpr int OR_ANDNOT = (TERN_A | (~TERN_B & TERN_C)) & 0xff;  // a | (~b & c)

// The bit distance of one step along ray k towards higher bits.
constexpr long long rayStep(int k) {
    return bitmoves::STEP_X[k] + bitmoves::BOARD_SIDE * bitmoves::STEP_Y[k];
}

}  // namespace

// The portable path's two scans, four rays at a time. Towards higher bits the nearest
// non-opponent square (the stop) is the lowest set bit of the stops. Towards lower bits it is
// the highest: it is own exactly when the ray's own discs, read as a number, exceed its empty
// squares (the two sets share no bit, so the higher one holds the highest stop), a compare
// that runs beside the leading-zero count instead of after it; the run is the ray above the
// stop. The tests go to mask registers, and the masked operations leave the other rays empty.
// Fewer operations count here as much as a shorter chain: a carry through the opponent discs
// for the rays towards higher bits (one step shorter, two operations more) measured slower.
__attribute__((target("avx2,avx512f,avx512vl,avx512cd"))) std::uint64_t flipSet(
    int i, std::uint64_t own, std::uint64_t opp) {
    const bitmoves::Rays& r = bitmoves::RAYS[i];
    const __m256i rayUp = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.up));
    const __m256i rayDown = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.down));
    const __m256i o = _mm256_set1_epi64x(static_cast<long long>(own));
    const __m256i p = _mm256_set1_epi64x(static_cast<long long>(opp));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_cmpeq_epi64(zero, zero);

    const __m256i stops = _mm256_andnot_si256(p, rayUp);
    const __m256i lowest = _mm256_and_si256(stops, _mm256_sub_epi64(zero, stops));
    const __mmask8 endsUp = _mm256_test_epi64_mask(lowest, o);
    const __m256i up = _mm256_maskz_and_epi64(endsUp, _mm256_add_epi64(lowest, ones), rayUp);

    const __m256i stopsBelow = _mm256_andnot_si256(p, rayDown);
    const __mmask8 endsDown =
        _mm256_cmpgt_epu64_mask(_mm256_and_si256(o, rayDown), _mm256_andnot_si256(o, stopsBelow));
    // A ray without a stop shifts by 64, which leaves nothing, and fails the compare anyway.
    const __m256i upToStop = _mm256_srlv_epi64(ones, _mm256_lzcnt_epi64(stopsBelow));
    const __m256i both = _mm256_mask_ternarylogic_epi64(up, endsDown, upToStop, rayDown,
                                                       OR_ANDNOT);
    const __m128i half =
        _mm_or_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
    return static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_or_si128(half, _mm_unpackhi_epi64(half, half))));
}

// The same scans without mask registers or the lane-wise leading-zero count: the tests are
// compares to all-ones lanes (the rays towards lower bits never hold bit 63, so the signed
// compare does), and the squares up to the highest stop are the stops spread down their own
// ray by one, two and four steps, which covers the longest ray. ffo-20-39 on the AVX2 path,
// M nodes/s, against the portable routine called: 33.6 / 35.7.
__attribute__((target("avx2"))) std::uint64_t flipSetAvx2(int i, std::uint64_t own,
                                                            std::uint64_t opp) {
    const bitmoves::Rays& r = bitmoves::RAYS[i];
    const __m256i rayUp = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.up));
    const __m256i rayDown = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.down));
    const __m256i o = _mm256_set1_epi64x(static_cast<long long>(own));
    const __m256i p = _mm256_set1_epi64x(static_cast<long long>(opp));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_cmpeq_epi64(zero, zero);
    const __m256i step =
        _mm256_setr_epi64x(rayStep(0), rayStep(1), rayStep(2), rayStep(3));

    const __m256i stops = _mm256_andnot_si256(p, rayUp);
    const __m256i lowest = _mm256_and_si256(stops, _mm256_sub_epi64(zero, stops));
    const __m256i noEnd = _mm256_cmpeq_epi64(_mm256_and_si256(lowest, o), zero);
    const __m256i up =
        _mm256_andnot_si256(noEnd, _mm256_and_si256(_mm256_add_epi64(lowest, ones), rayUp));

    const __m256i stopsBelow = _mm256_andnot_si256(p, rayDown);
    const __m256i endsDown = _mm256_cmpgt_epi64(_mm256_and_si256(o, rayDown),
                                                _mm256_andnot_si256(o, stopsBelow));
    // Bits spread off the ray at an edge only ever land below the stop, never on the run.
    __m256i upToStop = _mm256_or_si256(stopsBelow, _mm256_srlv_epi64(stopsBelow, step));
    upToStop =
        _mm256_or_si256(upToStop, _mm256_srlv_epi64(upToStop, _mm256_add_epi64(step, step)));
    upToStop = _mm256_or_si256(upToStop,
                               _mm256_srlv_epi64(upToStop, _mm256_slli_epi64(step, 2)));
    const __m256i down = _mm256_and_si256(endsDown, _mm256_andnot_si256(upToStop, rayDown));
    const __m256i both = _mm256_or_si256(up, down);
    const __m128i half =
        _mm_or_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
    return static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_or_si128(half, _mm_unpackhi_epi64(half, half))));
}

bool available() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512cd");
}

bool avx2Available() {
    return __builtin_cpu_supports("avx2");
}

#else

std::uint64_t flipSet(int i, std::uint64_t own, std::uint64_t opp) {
    return bitmoves::flipSet(i, own, opp);
}

bool available() {
    return false;
}

std::uint64_t flipSetAvx2(int i, std::uint64_t own, std::uint64_t opp) {
    return bitmoves::flipSet(i, own, opp);
}

bool avx2Available() {
    return false;
}

#endif

}  // namespace vectorflips
