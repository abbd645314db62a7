// The store's base64 variant: the standard layout and "=" padding over the letters of
// my::alphabet. Buffers handed out are allocated with malloc; the caller frees them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/StoreConstants.h"

namespace my {

// Writes the letters for `inputLength` bytes and a terminating NUL into `output`, which
// must hold 4 * ceil(inputLength / 3) + 1 bytes. No line breaks.
void _base64Encode(const unsigned char* input, unsigned int inputLength, char* output);

// Decodes into `output`, which must hold inputLength * 3 / 4 bytes (rounded down), and sets
// *outputLength to the bytes written. Characters outside the alphabet are skipped and
// decoding stops at the first "=". Returns the number of errors: 1 when the last group
// holds a single letter before "=" (also reported on the standard error stream), else 0.
int _base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                  unsigned int* outputLength);

// Encodes into a new NUL-terminated buffer in *output and returns the size reserved before
// the terminator, which may exceed the text's length by up to 2 (use the terminator).
// *output is null and 0 is returned when no buffer could be had.
int base64Encode(const unsigned char* input, unsigned int inputLength, char** output);

// Decodes into a new buffer in *output with room for a terminator behind the bytes, and
// returns the decoded length. On a decoding error (reported on the standard output) or when
// no buffer could be had, *output is null and 0 is returned.
int base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char** output);

// Decodes, letter by letter where it stands, the text that exactly `size` bytes encode to, for
// a text damaged in place: a character outside the alphabet costs only the bytes it carries
// bits of. Sets `bytes` and, per byte, `sound`; returns the number of damaged characters. -1
// when the text is not of that length with its "=" padding where it belongs (letters lost,
// added or a record of another size): then no byte can be placed with certainty.
int base64DecodeInPlace(const std::string& text, size_t size, std::vector<unsigned char>& bytes,
                        std::vector<bool>& sound);

}  // namespace my
