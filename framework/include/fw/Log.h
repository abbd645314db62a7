#pragma once

#include <functional>
#include <string>

namespace fw {

enum class LogPriority { Debug, Info, Warning, Error };

// printf-style debug log, to the standard error stream unless a handler is installed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line with a priority and a tag, as the system log of a phone has them.
void logTagged(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Tests capture log lines with this; an empty handler restores the standard error stream.
using LogHandler = std::function<void(LogPriority, const std::string& tag, const std::string&)>;
void setLogHandler(LogHandler handler);

}  // namespace fw
