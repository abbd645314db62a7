// Constants that saved progress depends on. Every stored name, mask and text in players'
// settings files was made with these values, so they are fixed for good: changing one
// would make all saved progress unreadable.
#pragma once

#include <cstdint>

namespace my {

// Key hash: hash = hash * KEY_HASH_MULTIPLIER + byte, wrapping in 32 bits.
inline constexpr int32_t KEY_HASH_MULTIPLIER = 1000000007;

// Added (wrapping) to a key's value mask to form its stored name "k%08x".
inline constexpr uint32_t NAME_ADDEND = 0xbb847ea7u;

// The 64 letters of the store's base64 variant, in the store's own order, and a NUL.
// Padding is "=" as in standard base64.
inline constexpr char alphabet[65] =
    "FA0MbnsRg7KYXwez9WadZD5rQJUx/E4ot2G1N+iTC86cplqBSuIVvLOykPmHfhj3";

// The finished-games counter is held XORed with this in memory; it is never stored, but
// kept fixed all the same so that nothing depends on which build made a value.
inline constexpr int32_t GAMES_MASK = static_cast<int32_t>(0xbba06c4du);

}  // namespace my
