#include "engine/VectorFlips.h"

#include "engine/BitMoves.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define REVERSI_VECTOR_FLIPS 1
#endif

namespace vectorflips {

#ifdef REVERSI_VECTOR_FLIPS

namespace {

constexpr int LANE_SHUFFLE = 0x4e;  // swaps the two 64-bit halves of a 128-bit lane
constexpr long long TOP_BIT = bitmoves::TOP_BIT;

}  // namespace

// The portable path's two scans, four rays at a time: towards higher bits the nearest
// non-opponent square is the lowest set bit of the stops, towards lower bits the highest
// (shifted up one with bit 0 set, so that a ray without a stop needs no test).
__attribute__((target("avx2,avx512vl,avx512cd"))) std::uint64_t flipSet(int i, std::uint64_t own,
                                                                        std::uint64_t opp) {
    const bitmoves::Rays& r = bitmoves::RAYS[i];
    const __m256i rayUp = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.up));
    const __m256i rayDown = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.down));
    const __m256i o = _mm256_set1_epi64x(static_cast<long long>(own));
    const __m256i p = _mm256_set1_epi64x(static_cast<long long>(opp));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_cmpeq_epi64(zero, zero);
    const __m256i one = _mm256_srli_epi64(ones, TOP_BIT);

    const __m256i stops = _mm256_andnot_si256(p, rayUp);
    const __m256i lowest = _mm256_and_si256(stops, _mm256_sub_epi64(zero, stops));
    const __m256i end = _mm256_and_si256(lowest, o);
    const __m256i noEnd = _mm256_cmpeq_epi64(end, zero);
    const __m256i up =
        _mm256_and_si256(_mm256_andnot_si256(noEnd, _mm256_add_epi64(end, ones)), rayUp);

    const __m256i stopsBelow =
        _mm256_or_si256(_mm256_slli_epi64(_mm256_andnot_si256(p, rayDown), 1), one);
    const __m256i top =
        _mm256_sub_epi64(_mm256_set1_epi64x(TOP_BIT), _mm256_lzcnt_epi64(stopsBelow));
    const __m256i above = _mm256_sllv_epi64(one, top);
    const __m256i endBelow = _mm256_and_si256(above, _mm256_slli_epi64(o, 1));
    const __m256i down = _mm256_and_si256(_mm256_sub_epi64(zero, endBelow), rayDown);

    const __m256i both = _mm256_or_si256(up, down);
    const __m128i half =
        _mm_or_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
    return static_cast<std::uint64_t>(
        _mm_cvtsi128_si64(_mm_or_si128(half, _mm_shuffle_epi32(half, LANE_SHUFFLE))));
}

bool available() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512cd");
}

#else

std::uint64_t flipSet(int i, std::uint64_t own, std::uint64_t opp) {
    return bitmoves::flipSet(i, own, opp);
}

bool available() {
    return false;
}

#endif

}  // namespace vectorflips
