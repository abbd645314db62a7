/*
 * Sorts one line from the peer by its first word and reads only what that kind carries: a move, a
 * pong number or a name. For a "===" line, parsePeerReply has splitMoveAnswer separate the move
 * from its figures, and isDecimalNumber check each figure. A line that fits no kind comes back as
 * OTHER rather than as an error, and nothing is kept between calls.
 */
#include "PeerReply.h"

#include <climits>
#include <vector>

#include "MoveText.h"
#include "engine/Notation.h"

namespace {

// The protocol allows an evaluation and a time after the move.
constexpr std::size_t MAX_MOVE_FIGURES = 2;

// "-1.25", "3", "0.0": a signed decimal, at least one digit.
bool isDecimalNumber(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// "F5", "F5/eval/time" as written by the protocol, or "F5 eval time" as some engines write
// it and GUIs take: the move, and the figures that follow it.
bool splitMoveAnswer(std::string_view text, std::string_view& move,
                     std::vector<std::string_view>& figures) {
    auto [first, rest] = splitWord(text);
    const std::size_t slash = first.find('/');
    // Without a slash the position is npos, so the whole first word is the move. It is set before
    // any return, since the caller parses it even when the figures are refused.
    move = first.substr(0, slash);
    if (slash != std::string_view::npos) {
        if (!rest.empty()) return false;
        // "F5/1.25/0.3" gives the figures "1.25" and "0.3"; "F5/" gives one empty figure, which
        // fails the digit check below.
        for (std::string_view tail = first.substr(slash + 1);;) {
            const std::size_t next = tail.find('/');
            figures.push_back(tail.substr(0, next));
            if (next == std::string_view::npos) break;
            tail.remove_prefix(next + 1);
        }
    } else {
        while (!rest.empty()) {
            const auto [word, after] = splitWord(rest);
            figures.push_back(word);
            rest = after;
        }
    }
    if (figures.size() > MAX_MOVE_FIGURES) return false;
    for (std::string_view f : figures) {
        if (!isDecimalNumber(f)) return false;
    }
    return true;
}

}  // namespace

PeerReply parsePeerReply(std::string_view line) {
    PeerReply r;
    const auto [word, rest] = splitWord(line);
    if (word == "===") {
        std::string_view move;
        std::vector<std::string_view> figures;
        const bool readable = splitMoveAnswer(rest, move, figures);
        const auto token = notation::parseMove(move);
        if (!readable || !token) {
            // The move stays NO_MOVE here, the same value as a pass, so a caller must look at the
            // kind first.
            r.kind = PeerReplyKind::BAD_MOVE;
            r.text = printable(rest);
            return r;
        }
        r.kind = PeerReplyKind::MOVE;
        r.move = *token;
    } else if (word == "pong") {
        // A pong whose number cannot be read stays OTHER, so it cannot pass for the answer to ping
        // 0.
        if (const auto n = parseInteger(rest, LONG_MIN, LONG_MAX)) {
            r.kind = PeerReplyKind::PONG;
            r.number = *n;
        }
    } else if (word == "set") {
        const auto [what, name] = splitWord(rest);
        if (what == "myname" && !name.empty()) {
            r.kind = PeerReplyKind::NAME;
            r.text = printable(name, MAX_PEER_NAME);
        }
    }
    return r;
}
