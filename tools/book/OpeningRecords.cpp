/*
 * Reads move sequences from line files, tagged game text and binary game files, and brings them to
 * one common form. Each reader only splits its format into moves and hands them to keep, which
 * counts the record, replays it, shortens it and turns it to start with f5. Text that names no
 * square becomes NO_MOVE and is left for the replay to refuse, so the readers need no checks of
 * their own. Records and statistics are appended to, so several files can share them.
 */
#include "OpeningRecords.h"

#include <array>
#include <cctype>
#include <sstream>

#include "InputFile.h"
#include "WthorFile.h"

#include "engine/GamePosition.h"
#include "engine/Notation.h"

namespace {

constexpr int LAST_LINE = 7;
constexpr Square F5 = 56;

// The four symmetries that keep the initial position as it is.
enum class Turn { None, Transpose, AntiTranspose, HalfTurn };
constexpr std::array<Turn, 4> START_SYMMETRIES = {Turn::None, Turn::Transpose, Turn::AntiTranspose,
                                                  Turn::HalfTurn};

// Each legal first move reaches f5 by exactly one of these: f5 by None, e6 by Transpose, d3 by
// AntiTranspose, c4 by HalfTurn. For d3, x = 3 and y = 2 give (7 - 2, 7 - 3) = (5, 4), which is
// f5.
Square turned(Square s, Turn t) {
    const int x = squareColumn(s), y = squareRow(s);
    switch (t) {
        case Turn::None:
            return s;
        case Turn::Transpose:
            return toSquare(y, x);
        case Turn::AntiTranspose:
            return toSquare(LAST_LINE - y, LAST_LINE - x);
        case Turn::HalfTurn:
            return toSquare(LAST_LINE - x, LAST_LINE - y);
    }
    return s;
}

// `game` names a numbered game in the rejected list ("FILE game N"); `damage` is why its
// reader could take no moves.
void keep(MoveLine moves, int maxLength, std::vector<MoveLine>& out, RecordStats& stats,
          const std::string& game = {}, const std::string& damage = {}) {
    ++stats.read;
    // The whole record is replayed before it is shortened, so an illegal move beyond maxLength
    // still rejects it.
    if (moves.empty() || !replaysLegally(moves)) {
        ++stats.rejected;
        // Lines of a line file come without a name and are only counted.
        if (!game.empty()) {
            stats.rejectedGames.push_back(
                game + ": " +
                (!damage.empty() ? damage : moves.empty() ? "no moves" : "cannot be replayed"));
        }
        return;
    }
    if (static_cast<int>(moves.size()) > maxLength) moves.resize(maxLength);
    out.push_back(startingWithF5(moves));
}

}  // namespace

Square parseSquare(std::string_view text) {
    return notation::parseSquareName(text).value_or(NO_MOVE);
}

bool replaysLegally(const MoveLine& moves) {
    GamePosition p = GamePosition::start();
    for (Square s : moves) {
        if (!p.playResolvingPass(s)) return false;
    }
    return true;
}

MoveLine startingWithF5(const MoveLine& moves) {
    Turn turn = Turn::None;
    for (Turn t : START_SYMMETRIES) {
        if (!moves.empty() && turned(moves[0], t) == F5) turn = t;
    }
    MoveLine result;
    result.reserve(moves.size());
    for (Square s : moves) result.push_back(turned(s, turn));
    return result;
}

std::string readLineFile(const std::string& path, Square firstMove, int maxLength,
                         std::vector<MoveLine>& out, RecordStats& stats) {
    InputFile in(path);
    if (!in) return in.error();
    std::string text;
    while (std::getline(in, text)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (text.empty()) continue;
        MoveLine moves{firstMove};
        // An odd last character is kept as a one-character name, which is no square, so the line
        // is rejected instead of losing its end unnoticed.
        for (std::size_t i = 0; i < text.size(); i += 2) {
            moves.push_back(parseSquare(std::string_view(text).substr(i, 2)));
        }
        keep(std::move(moves), maxLength, out, stats);
    }
    return in.error();
}

// Tag lines ("[Event ...]") open a game; the other lines hold move numbers and squares.
std::string readGameFile(const std::string& path, int maxLength, std::vector<MoveLine>& out,
                         RecordStats& stats) {
    if (records::isWthorGamesFile(path)) {
        const records::WthorFile file = records::WthorFile::read(path);
        if (!file) return file.error();
        for (const records::WthorGame& game : file.games()) {
            keep(game.moves, maxLength, out, stats, path + " game " + std::to_string(game.number),
                 game.damage);
        }
        return {};
    }
    InputFile in(path);
    if (!in) return in.error();
    MoveLine moves;
    bool inMoves = false;
    int number = 0;  // of the game whose moves are read
    std::string text;
    auto gameName = [&] { return path + " game " + std::to_string(number); };
    while (std::getline(in, text)) {
        if (!text.empty() && text[0] == '[') {
            // The finished game is kept before the number moves on, so that it is reported under
            // its own number.
            if (inMoves) keep(std::move(moves), maxLength, out, stats, gameName());
            // Only the first tag line of a block starts a new number; a block without moves gives
            // its number to the next one.
            if (inMoves || number == 0) ++number;
            // A moved-from vector has no guaranteed content, so it is emptied before reuse.
            moves.clear();
            inMoves = false;
            continue;
        }
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            if (word.back() == '.') continue;  // a move number
            moves.push_back(parseSquare(word));
            inMoves = true;
        }
    }
    // No tag line follows the last game, so it is kept here.
    if (inMoves) keep(std::move(moves), maxLength, out, stats, gameName());
    return in.error();
}
