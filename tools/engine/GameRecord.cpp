/*
 * Turns move text into a checked game, one token at a time, and replays a game up to an earlier
 * entry. readMoveList opens a record and hands it to appendMoveList, which cuts a token with
 * frontToken and plays it on a copy that replaces the record only on success. An empty string back
 * means success; after an error the record still holds the tokens accepted before it.
 */
#include "GameRecord.h"

#include "MoveText.h"
#include "engine/Notation.h"

namespace {

constexpr std::size_t SQUARE_TEXT = 2;
constexpr std::size_t LONGEST_PASS_WORD = notation::PASS.size();

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

// The token at the front of `text`: the longest pass word or a two-character square.
std::optional<std::pair<Square, std::size_t>> frontToken(std::string_view text) {
    // Longest first, so that "pass" is not read as "pa" with "ss" left over. With fewer than two
    // characters left the loop does not run.
    for (std::size_t n = std::min(LONGEST_PASS_WORD, text.size()); n >= SQUARE_TEXT; --n) {
        if (const auto t = notation::parseMove(text.substr(0, n))) return std::pair{*t, n};
    }
    return std::nullopt;
}

}  // namespace

bool GameRecord::play(Square moveOrPass) {
    if (moves_.size() >= MAX_ENTRIES) return false;
    // A refused move leaves current_ as it was, so current_ stays the replay of moves_.
    if (!current_.apply(moveOrPass)) return false;
    moves_.push_back(moveOrPass);
    return true;
}

GamePosition GameRecord::positionBefore(std::size_t i) const {
    GamePosition p = start_;
    for (std::size_t k = 0; k < i && k < moves_.size(); ++k) p.apply(moves_[k]);
    return p;
}

std::string appendMoveList(GameRecord& record, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSeparator(text[at])) {
            ++at;
            continue;
        }
        const auto token = frontToken(text.substr(at));
        if (!token)
            return "offset " + std::to_string(at) + ": not a move: '" +
                   printable(text.substr(at, SQUARE_TEXT)) + "'";
        const Square s = token->first;
        const std::string where = "move " + std::to_string(record.moves().size() + 1) + " (" +
                                  notation::squareName(s) + ")";
        GameRecord trial = record;
        // An unwritten pass goes in first, so one token can add two entries. If the square then
        // fails, the pass is dropped with the copy.
        if (s != NO_MOVE && !trial.current().isLegal(s) && trial.current().mustPass()) {
            trial.play(NO_MOVE);
        }
        // play also refuses a full record, so the size is tested before the move is called
        // illegal.
        if (!trial.play(s)) {
            if (trial.moves().size() >= GameRecord::MAX_ENTRIES) return where + ": too many moves";
            if (s != NO_MOVE) return where + ": illegal";
            return where + (trial.current().isOver() ? ": a pass after the end of the game"
                                                     : ": a pass while a move is possible");
        }
        record = std::move(trial);
        at += token->second;
    }
    return {};
}

Parsed<GameRecord> readMoveList(std::string_view text, const GamePosition& start) {
    GameRecord record(start);
    std::string error = appendMoveList(record, text);
    if (!error.empty()) return Parsed<GameRecord>::failure(std::move(error));
    return {record, {}};
}
