/*
 * Converts between square codes and two-character text, one move at a time or as a whole list,
 * leaning on the engine's notation for both directions.
 */
#include "MoveListText.h"

#include "engine/Notation.h"

namespace train {

Square parseSquareName(std::string_view text) {
    return notation::parseSquareName(text).value_or(NO_MOVE);
}

std::string squareText(Square s) {
    // The training tools' files and reports have always written a pass as "--".
    return notation::squareName(s, notation::PassSpelling::DASHES);
}

std::string movesText(const std::vector<Square>& moves) {
    std::string text;
    for (Square s : moves) text += squareText(s);
    return text;
}

bool parseMovesText(std::string_view text, std::vector<Square>& moves) {
    moves.clear();
    if (text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const Square s = parseSquareName(text.substr(i, 2));
        // A pass and an unreadable name both come back as NO_MOVE, so a list holding "--" is
        // refused; `moves` then keeps the squares read before it.
        if (s == NO_MOVE) return false;
        moves.push_back(s);
    }
    return true;
}

}  // namespace train
