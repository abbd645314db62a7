// Flips with the four rays of each half in one 256-bit vector, chosen at run time: the
// lane-wise leading-zero count and the mask registers it needs come with AVX-512 (F, VL and
// CD); the portable bitmoves::flipSet stays the path on processors without them.
//
//   available()            whether this processor runs the vector path
//   flipSet(i, own, opp)   as bitmoves::flipSet, on the vector path; call only when
//                          available() (callers test once and keep the answer)
#pragma once

#include <cstdint>

namespace vectorflips {

bool available();
std::uint64_t flipSet(int i, std::uint64_t own, std::uint64_t opp);

}  // namespace vectorflips
