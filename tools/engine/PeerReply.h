// One line from an engine that speaks the NBoard protocol, as the match driver needs it.
#pragma once

#include <string>
#include <string_view>

#include "engine/Types.h"

enum class PeerReplyKind {
    MOVE,      // "=== F5[/eval[/time]]" or "=== F5 [eval [time]]"; square NO_MOVE for "PA"
    PONG,      // "pong N"
    NAME,      // "set myname NAME"
    BAD_MOVE,  // a "===" line whose move, or a figure after it, cannot be read
    OTHER,     // anything else (status, search, nodestats, ...): not needed here
};

struct PeerReply {
    PeerReplyKind kind = PeerReplyKind::OTHER;
    Square move = NO_MOVE;
    long number = 0;
    std::string text;  // NAME: the name; BAD_MOVE: what was sent, made printable
};

constexpr std::size_t MAX_PEER_NAME = 40;

PeerReply parsePeerReply(std::string_view line);
