#pragma once

#include <string>

#include "fw/Value.h"

namespace fw {

// Reads XML property lists (dict, array, string, integer, real, true, false, data, date).
class PropertyList {
  public:
    // False, with a reason in `error`, for text that is no well-formed property list.
    static bool parse(const std::string& text, Value& result, std::string* error = nullptr);
    // A file found through Files; false when missing or broken.
    static bool load(const std::string& filename, Value& result, std::string* error = nullptr);
};

}  // namespace fw
