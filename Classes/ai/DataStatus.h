// Outcome of reading the evaluation data. The data file comes from outside the program, so
// every way it can be wrong ends in one of these values instead of a crash; the app asks for
// it after start-up (computerPlayerStatus) and can tell the player the install is broken.
#pragma once

#include <cstdint>

enum class DataStatus : std::uint8_t {
    NOT_LOADED,          // nothing has been read yet
    READY,               // tables loaded, evaluation available
    FILE_MISSING,        // the file reader found no such file
    HEADER_TRUNCATED,    // fewer bytes than the fixed header
    PAYLOAD_TRUNCATED,   // the packed length runs past the end of the file, or is too small
    BAD_MARKER,          // the marker word does not hold a byte value
    BAD_DECODED_SIZE,    // the decoded size is larger than any stage list can need
    TOKEN_PAST_PAYLOAD,  // a marker token is cut off by the end of the payload
    OUTPUT_OVERFLOW,     // decoding would write beyond the decoded size or the buffer
    BAD_REFERENCE,       // a back-reference before the start of the output, or of distance 0
    OUTPUT_SHORT,        // the payload ends before the decoded size is reached
    STREAM_TOO_SHORT,    // the coefficient stream ends before its stage list is complete
    BAD_STAGE_COUNT,     // fewer than 2 stages, or more than there are plies
    BAD_STAGE_PLY,       // stage plies not increasing, negative, or not below 60
    OUT_OF_MEMORY,       // the coefficient blocks could not be allocated
    BAD_TABLE_SIZE,      // the transposition table size exponent is out of range or too big
};

// A short English description for logs.
const char* describeStatus(DataStatus status);
