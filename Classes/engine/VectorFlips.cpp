#include "engine/VectorFlips.h"

#include "engine/BitMoves.h"

namespace vectorflips {

#ifdef REVERSI_VECTOR_FLIPS

__attribute__((target("avx2,avx512vl,avx512cd"))) std::uint64_t flipSet(int i, std::uint64_t own,
                                                                        std::uint64_t opp) {
    return flipSetInline(i, own, opp);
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

const char* pathName() {
    return available() ? "avx512" : "portable";
}

}  // namespace vectorflips
