#include "PeerReply.h"

#include <climits>

#include "MoveText.h"

PeerReply parsePeerReply(std::string_view line) {
    PeerReply r;
    const auto [word, rest] = splitWord(line);
    if (word == "===") {
        const auto [move, extra] = splitWord(rest);
        const auto token = parseMoveToken(move.substr(0, move.find('/')));
        if (!token || !extra.empty()) {
            r.kind = PeerReplyKind::BAD_MOVE;
            r.text = printable(rest);
            return r;
        }
        r.kind = PeerReplyKind::MOVE;
        r.move = token->square;
    } else if (word == "pong") {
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
