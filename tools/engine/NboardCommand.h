// One line from a GUI speaking the NBoard protocol (version 2), read into a command. Pure
// text work: the session decides what each command does.
#pragma once

#include <string>
#include <string_view>

#include "engine/Types.h"

enum class NboardVerb {
    NONE,  // an empty line: nothing to do
    NBOARD,
    SET_DEPTH,
    SET_GAME,
    SET_CONTEMPT,
    MOVE,
    HINT,
    GO,
    PING,
    LEARN,
    INVALID,  // `error` says why
};

struct NboardCommand {
    NboardVerb verb = NboardVerb::NONE;
    long number = 0;        // version, depth, contempt, hint count or ping number
    Square move = NO_MOVE;  // MOVE: the square, NO_MOVE for a pass
    std::string game;       // SET_GAME: the game text
    std::string error;      // INVALID
};

constexpr long MAX_HINT_COUNT = 64;
constexpr long MAX_CONTEMPT = 6400;  // centidiscs: a whole board either way

NboardCommand parseNboardCommand(std::string_view line);
