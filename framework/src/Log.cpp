/*
 * Formats printf-style messages and hands each one to the installed handler, or to stderr while
 * none is set.
 */
#include "fw/Log.h"

#include <cstdarg>
#include <cstdio>

#include "fw/String.h"

namespace fw {
namespace {

LogHandler& handler() {
    // Built on first use, so logging works even from the initialisers of other static objects.
    static LogHandler h;
    return h;
}

void emit(LogPriority priority, const char* tag, const std::string& text) {
    if (handler()) {
        handler()(priority, tag, text);
        return;
    }
    // Indexed by the integer value of the priority, so the letters must stay in the order of the
    // LogPriority enumerators.
    static const char* const names[] = {"D", "I", "W", "E"};
    std::fprintf(stderr, "%s/%s: %s\n", names[static_cast<int>(priority)], tag, text.c_str());
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    emit(LogPriority::Debug, "fw", text);
}

void logTagged(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    emit(priority, tag, text);
}

void setLogHandler(LogHandler h) {
    handler() = std::move(h);
}

}  // namespace fw
