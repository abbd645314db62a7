/*
 * Picks a reader by the front of the trimmed text: '(' means GGF, a readable position opens a move
 * list or a run of positions, and the rest is taken as moves from the standard start. A run of
 * positions becomes moves by trying each legal one until the next position appears. A record from
 * any branch must start with its centre filled.
 */
#include "GameText.h"

#include <bit>

#include "GgfGame.h"
#include "MoveText.h"
#include "engine/Bitboard.h"
#include "engine/Notation.h"

namespace {

// A position at the front of `text` (blanks between cells allowed); `used` is its length.
std::optional<GamePosition> frontPosition(std::string_view text, std::size_t& used) {
    const auto p = notation::readPosition(text, used);
    if (!p) return std::nullopt;
    return GamePosition::fromCells(p->cells.data(), p->side);
}

// Which move or pass leads from `before` to `after`.
std::optional<Square> moveBetween(const GamePosition& before, const GamePosition& after) {
    GamePosition p = before;
    if (p.pass() && p == after) return NO_MOVE;
    // m &= m - 1 clears the lowest set bit, so each legal square is tried once: binary 1100
    // becomes 1000, then 0.
    for (std::uint64_t m = before.legalMoves(); m != 0; m &= m - 1) {
        p = before;
        p.play(bitSquare(std::countr_zero(m)));
        if (p == after) return bitSquare(std::countr_zero(m));
    }
    return std::nullopt;
}

Parsed<GameRecord> readPositions(GameRecord record, std::string_view rest) {
    std::size_t used = 0;
    // The start board counts as position 1, so messages number the boards after it from 2.
    for (int n = 2;; ++n) {
        rest = trim(rest);
        if (rest.empty()) return {record, {}};
        const auto next = frontPosition(rest, used);
        if (!next)
            return Parsed<GameRecord>::failure("position " + std::to_string(n) + " not read");
        // Equality covers the side to move as well as the discs, so a right board with the wrong
        // side is refused.
        const auto move = moveBetween(record.current(), *next);
        if (!move || !record.play(*move)) {
            return Parsed<GameRecord>::failure("position " + std::to_string(n) +
                                               " does not follow from the one before");
        }
        // `used` counts from the front of the trimmed rest, so nothing may change rest between the
        // read and this cut.
        rest.remove_prefix(used);
    }
}

}  // namespace

Parsed<GameRecord> readGameText(std::string_view text) {
    if (text.size() > MAX_GAME_TEXT_BYTES) {
        return Parsed<GameRecord>::failure("game text longer than " +
                                           std::to_string(MAX_GAME_TEXT_BYTES) + " bytes");
    }
    text = trim(text);
    if (text.empty()) return Parsed<GameRecord>::failure("no game");
    Parsed<GameRecord> result;
    std::size_t used = 0;
    if (text.front() == '(') {
        Parsed<GgfGame> ggf = readGgf(text);
        if (!ggf) return Parsed<GameRecord>::failure(ggf.error);
        result = {std::move(ggf.value->record), {}};
    } else if (const auto start = frontPosition(text, used)) {
        const std::string_view rest = trim(text.substr(used));
        std::size_t ignored = 0;
        // This read only tells the two forms apart; readPositions starts again at the same board.
        // An empty rest goes to readMoveList and gives a game without moves.
        result = frontPosition(rest, ignored) ? readPositions(GameRecord(*start), rest)
                                              : readMoveList(rest, *start);
    } else {
        result = readMoveList(text, GamePosition::start());
    }
    if (result && !result.value->start().hasFilledCentre()) {
        return Parsed<GameRecord>::failure("the start board's four centre squares must be filled");
    }
    return result;
}
