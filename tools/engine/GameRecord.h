// A game as a start position and the moves played from it, passes included, kept legal:
// every move is checked against the position it is played in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/GamePosition.h"

// What a reader gives back: the value, or why there is none.
template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string error;

    static Parsed failure(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

class GameRecord {
  public:
    // 60 moves and at most one pass before each, plus slack for a final pass.
    static constexpr std::size_t MAX_ENTRIES = 2 * MAX_PLY + 1;

    GameRecord() : GameRecord(GamePosition::start()) {}
    explicit GameRecord(const GamePosition& start) : start_(start), current_(start) {}

    const GamePosition& start() const { return start_; }
    const GamePosition& current() const { return current_; }
    const std::vector<Square>& moves() const { return moves_; }  // NO_MOVE for a pass

    // Plays a move, or a pass for NO_MOVE, when legal in the current position.
    bool play(Square moveOrPass);
    // The position before entry i (i = moves().size() gives the current one).
    GamePosition positionBefore(std::size_t i) const;

    friend bool operator==(const GameRecord&, const GameRecord&) = default;

  private:
    GamePosition start_;
    GamePosition current_;
    std::vector<Square> moves_;
};

// Moves as text ("f5d6c3", "f5 d6 pa c3", "F5,D6"): squares in either case, passes written
// "pa", "pass" or "--", blanks and commas between them optional. A square that the side to
// move cannot play but the other side can is taken as played after an unwritten pass.
Parsed<GameRecord> readMoveList(std::string_view text, const GamePosition& start);
// Extends a record with more moves under the same rules.
std::string appendMoveList(GameRecord& record, std::string_view text);
