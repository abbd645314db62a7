/*
 * Builds autoreleased strings and printf-style text; both variadic functions leave the formatting
 * to formatStringV.
 */
#include "fw/String.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace fw {

std::string formatStringV(const char* format, va_list args) {
    // The first vsnprintf only measures and uses up its list, so it gets a copy and `args` stays
    // fresh for the second.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One byte more for the terminator: "ab" gives n = 2 and needs 3.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

String* String::create(std::string text) {
    auto* s = new String();
    s->text_ = std::move(text);
    s->autorelease();
    return s;
}

String* String::format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return create(std::move(text));
}

}  // namespace fw
