/*
 * Splits the text into words in one left-to-right scan. Quoted and bare pieces that touch join
 * into one word, so a'b c'd gives the single word "ab cd". A quote or backslash left open fails
 * the whole call.
 */
#include "CommandLine.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

Parsed<std::vector<std::string>> splitCommandLine(std::string_view text) {
    using Result = Parsed<std::vector<std::string>>;
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (isBlank(c)) {
            // Testing inWord rather than word.empty() keeps an empty argument written as ''.
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified content, so it is cleared before reuse.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (i >= text.size()) return Result::failure("a backslash at the end of the command");
            word += text[i++];
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', i);
            if (close == std::string_view::npos) return Result::failure("unterminated ' quote");
            word += text.substr(i, close - i);
            i = close + 1;
        } else if (c == '"') {
            for (;;) {
                if (i >= text.size()) return Result::failure("unterminated \" quote");
                const char q = text[i++];
                if (q == '"') break;
                if (q == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
                    word += text[i++];
                } else {
                    word += q;
                }
            }
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    if (words.empty()) return Result::failure("an empty command");
    return {std::move(words), {}};
}
