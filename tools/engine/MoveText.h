// Moves in the protocol's form and numbers and words as text, shared by the game readers, the
// protocol and the match; square names and passes are the engine's notation.
// Every reader here takes a view and never looks past its end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Types.h"

// The protocol's form: "F5"; "PA" for NO_MOVE.
std::string protocolMoveName(Square s);

// A whole-token decimal integer within [low, high].
std::optional<long> parseInteger(std::string_view text, long low, long high);

// Text fit to quote in a one-line message: printable ASCII only, at most `limit` characters.
std::string printable(std::string_view text, std::size_t limit = 40);

std::string_view trim(std::string_view text);
// The first word and what follows it, leading blanks removed from both.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text);
