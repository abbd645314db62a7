/*
 * Maps a status to a fixed English text for logs. The switch has no default, so a compiler with
 * enum warnings turned on can point out a status added without a text. The texts are string
 * literals, which live as long as the program: a caller may keep the pointer and must not free it.
 */
#include "ai/DataStatus.h"

const char* describeStatus(DataStatus status) {
    switch (status) {
    case DataStatus::NOT_LOADED: return "evaluation data not loaded";
    case DataStatus::READY: return "evaluation data ready";
    case DataStatus::FILE_MISSING: return "evaluation data file missing";
    case DataStatus::HEADER_TRUNCATED: return "evaluation data header truncated";
    case DataStatus::PAYLOAD_TRUNCATED: return "evaluation data payload truncated";
    case DataStatus::BAD_MARKER: return "evaluation data marker out of range";
    case DataStatus::BAD_DECODED_SIZE: return "evaluation data decoded size out of range";
    case DataStatus::TOKEN_PAST_PAYLOAD: return "evaluation data token past the payload";
    case DataStatus::OUTPUT_OVERFLOW: return "evaluation data decodes past its size";
    case DataStatus::BAD_REFERENCE: return "evaluation data back-reference out of range";
    case DataStatus::OUTPUT_SHORT: return "evaluation data decodes short of its size";
    case DataStatus::STREAM_TOO_SHORT: return "coefficient stream too short";
    case DataStatus::BAD_STAGE_COUNT: return "coefficient stream stage count out of range";
    case DataStatus::BAD_STAGE_PLY: return "coefficient stream stage plies invalid";
    case DataStatus::OUT_OF_MEMORY: return "out of memory for coefficient tables";
    case DataStatus::BAD_TABLE_SIZE: return "transposition table size out of range";
    }
    // Reached only by a value that names no enumerator, such as one cast from a stray byte.
    return "unknown evaluation data status";
}
