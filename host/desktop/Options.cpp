/*
 * Turns the command line into an Options value, or into one message saying which argument was
 * refused. The parser walks the arguments once, from left to right, and hands each value to a
 * small checker that accepts or refuses the whole text. It stops at the first refusal, so the
 * options are complete only when it returns true.
 */
#include "desktop/Options.h"

#include <cstdlib>

namespace host {
namespace {

bool parsePositive(const std::string& text, int& value) {
    // Six digits at most keep the number within 999999, so the atoi below cannot overflow; signs
    // and spaces are refused by the digit check.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::atoi(text.c_str());
    return value > 0;
}

bool parseSize(const std::string& text, fw::Size& size) {
    size_t x = text.find('x');
    int w = 0, h = 0;
    // The missing x is tested first because npos + 1 would wrap to 0. For "540x960", x is 3 and
    // the halves are "540" and "960"; "540x" and "5x4x3" fail in the second half.
    if (x == std::string::npos || !parsePositive(text.substr(0, x), w) ||
        !parsePositive(text.substr(x + 1), h) || w > 16384 || h > 16384)
        return false;
    size = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

bool isLanguageCode(const std::string& text) {
    if (text.empty() || text.size() > 16) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

}  // namespace

const char* Options::usage() {
    return "usage: reversi [--size WxH] [--lang CODE] [--assets DIR]... [--data DIR]\n"
           "               [--frames N] [--stats]\n"
           "  --size WxH    window size in pixels, made smaller to fit the screen\n"
           "                (default: 9:16, fitting the screen)\n"
           "  --lang CODE   device language, e.g. ja or en (default: from the environment)\n"
           "  --assets DIR  where the game's resources are; may be given more than once\n"
           "  --data DIR    where settings and pictures are saved\n"
           "                (default: $XDG_DATA_HOME/reversi or ~/.local/share/reversi)\n"
           "  --frames N    end after N frames' time, drawn or skipped while still\n"
           "  --stats       at the end, print how many frames were drawn and skipped\n";
}

bool Options::parse(const std::vector<std::string>& args, Options& options, std::string& error) {
    options = Options();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--size" && hasValue) {
            // The increment steps onto the value, so args[i] in the message is the value and the
            // loop goes on after it.
            if (!parseSize(args[++i], options.size)) {
                error = "--size wants WIDTHxHEIGHT, e.g. 540x960, not '" + args[i] + "'";
                return false;
            }
        } else if (arg == "--lang" && hasValue) {
            if (!isLanguageCode(args[++i])) {
                error = "--lang wants a language code such as ja or en_US, not '" + args[i] + "'";
                return false;
            }
            options.language = args[i];
        } else if (arg == "--assets" && hasValue) {
            options.assetDirs.push_back(args[++i]);
        } else if (arg == "--data" && hasValue) {
            options.dataDir = args[++i];
        } else if (arg == "--frames" && hasValue) {
            if (!parsePositive(args[++i], options.frames)) {
                error = "--frames wants a positive number, not '" + args[i] + "'";
                return false;
            }
        } else {
            // An option that needs a value also ends up here when it is the last argument, because
            // hasValue is then false.
            const bool takesValue =
                arg == "--size" || arg == "--lang" || arg == "--assets" || arg == "--data" ||
                arg == "--frames";
            error = takesValue ? arg + " wants a value" : "unknown argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

}  // namespace host
