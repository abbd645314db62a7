// Flips with the four rays of each half in one 256-bit vector, chosen at run time: the
// lane-wise leading-zero count and the mask registers it needs come with AVX-512 (F, VL and
// CD); the portable bitmoves::flipSet stays the path on processors without them. A second
// routine needs AVX2 only, for the processors between.
//
//   available()                whether this processor runs the vector path
//   flipSet(i, own, opp)       as bitmoves::flipSet, on the vector path; call only when
//                              available() (callers test once and keep the answer)
//   avx2Available()            whether this processor runs flipSetAvx2
//   flipSetAvx2(i, own, opp)   as bitmoves::flipSet, with AVX2 only; call only when
//                              avx2Available()
#pragma once

#include <cstdint>

namespace vectorflips {

bool available();
std::uint64_t flipSet(int i, std::uint64_t own, std::uint64_t opp);
bool avx2Available();
std::uint64_t flipSetAvx2(int i, std::uint64_t own, std::uint64_t opp);

}  // namespace vectorflips
