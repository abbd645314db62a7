/*
 * Reads one line straight from the stream buffer, storing at most `limit` characters. An overlong
 * line is still consumed up to its newline, so the next call starts on a fresh line.
 */
#include "BoundedLine.h"

LineStatus readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool tooLong = false, any = false;
    for (;;) {
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line; END needs no characters at
            // all.
            if (!any) return LineStatus::END;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() >= limit) {
            tooLong = true;
            line.clear();
        } else if (!tooLong) {
            line += static_cast<char>(c);
        }
    }
    return tooLong ? LineStatus::TOO_LONG : LineStatus::LINE;
}
