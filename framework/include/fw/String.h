#pragma once

#include <cstdarg>
#include <string>

#include "fw/Ref.h"

namespace fw {

// printf-style formatting into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

// A reference-counted text, for values that must live until the end of the current frame.
class String : public Ref {
  public:
    static String* create(std::string text);
    static String* format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    std::string& str() { return text_; }
    size_t length() const { return text_.size(); }

  private:
    String() = default;

    std::string text_;
};

}  // namespace fw
