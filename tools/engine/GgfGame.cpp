/*
 * Reads one GGF game in a single pass and writes one back. Reader::read takes the opening marks,
 * then alternates readProperty, which cuts out a name and its value, with useProperty, which
 * applies it to game_, until a ';' stands where a name would. The order of properties matters: a
 * board must come before the first move, since it replaces the record. The first failure ends the
 * pass and is the one reported.
 */
#include "GgfGame.h"

#include <cctype>

#include "MoveText.h"
#include "engine/Bitboard.h"
#include "engine/Notation.h"

namespace {

constexpr std::size_t MAX_NAME = 8;         // property names are short upper-case words
constexpr std::size_t MAX_KEPT_TEXT = 256;  // player names and results we keep
constexpr int BOARD_SIDE = 8;
// The GGF we write marks black '*', as GGF does; its boards are read by the notation's marks,
// which take '*' too.
constexpr char BLACK_CELL = '*', WHITE_CELL = 'O', EMPTY_CELL = '-';
constexpr std::string_view PROGRAM_NAME = "reversi-engine";
constexpr std::string_view VARIANT_FLAGS = "rsk";  // random start, synchro, komi: same rules

// Holds a view of the text, so the text must outlive the reader. One reader serves one read: at_
// only moves forward, and read moves game_ out at the end.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    Parsed<GgfGame> read();

  private:
    // Returns false so that callers can write return fail(...). The first message is kept. When a
    // value is refused, at_ already stands past its closing bracket, so the offset marks the end
    // of the property.
    bool fail(std::string why) {
        if (error_.empty()) error_ = "offset " + std::to_string(at_) + ": " + std::move(why);
        return false;
    }
    void skipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    bool expect(char c) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != c) {
            return fail(std::string("expected '") + c + "'");
        }
        ++at_;
        return true;
    }
    bool readProperty(std::string& name, std::string& value);
    bool useProperty(const std::string& name, const std::string& value);
    bool readBoard(std::string_view value);
    bool readType(std::string_view value);
    bool readMove(Color mover, std::string_view value);

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
    GgfGame game_;
    bool boardSeen_ = false;
};

bool Reader::readProperty(std::string& name, std::string& value) {
    skipBlanks();
    name.clear();
    // Only upper-case letters make a name, so anything else ends it, and an empty name is an
    // error. That also stops the loop in read when the text runs out before the final ';'.
    while (at_ < text_.size() && std::isupper(static_cast<unsigned char>(text_[at_]))) {
        if (name.size() >= MAX_NAME) return fail("property name too long");
        name += text_[at_++];
    }
    if (name.empty()) return fail("expected a property name");
    if (!expect('[')) return false;
    value.clear();
    for (;;) {
        if (at_ >= text_.size()) return fail("unterminated value of " + name);
        char c = text_[at_++];
        if (c == ']') return true;
        // A backslash makes the next character plain text, so "a\]b" gives "a]b" and the value
        // does not end at that bracket.
        if (c == '\\') {
            if (at_ >= text_.size()) return fail("unterminated value of " + name);
            c = text_[at_++];
        }
        value += c;
    }
}

// Gathers the digits and allows only the variant flags beside them: "8" and "8r" pass, "10" has
// the wrong size and "8x" an unsupported type.
bool Reader::readType(std::string_view value) {
    std::string digits;
    for (char c : value) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (VARIANT_FLAGS.find(c) == std::string_view::npos)
            return fail("unsupported game type '" + printable(value) + "'");
    }
    if (digits != std::to_string(BOARD_SIDE)) {
        return fail("unsupported board size in '" + printable(value) + "'");
    }
    return true;
}

bool Reader::readBoard(std::string_view value) {
    // The new board replaces the whole record, so a second one, or one after a move, would throw
    // away what was read.
    if (boardSeen_) return fail("a second board");
    if (!game_.record.moves().empty()) return fail("a board after the moves");
    boardSeen_ = true;
    std::string compact;
    for (char c : value) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    const std::string size = std::to_string(BOARD_SIDE);
    // Without blanks the value is 1 size digit, 64 cells and 1 side mark, 66 characters. The exact
    // length is what keeps the indexing below within the string.
    if (compact.rfind(size, 0) != 0 || compact.size() != size.size() + BOARD_SQUARES + 1) {
        return fail("the board must be '8', 64 cells and the side to move");
    }
    Color cells[BOARD_SQUARES];
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const char c = compact[size.size() + i];
        const auto cell = notation::parseCellMark(c);
        if (!cell)
            return fail(std::string("bad board cell '") + printable(std::string_view(&c, 1)) + "'");
        cells[i] = *cell;
    }
    const auto side = notation::parseCellMark(compact.back());
    // The same marks serve cells and side, so the empty mark has to be ruled out for the side.
    if (!side || *side == EMPTY) return fail("bad side to move on the board");
    const GamePosition start = GamePosition::fromCells(cells, *side);
    // Checked here as well so that readGgf alone does not hand out a game from such a start.
    if (!start.hasFilledCentre()) return fail("the board's four centre squares must be filled");
    game_.record = GameRecord(start);
    return true;
}

// Plays one B or W property. Only the part before the first '/' is the move: "F5//1.2" gives "F5",
// and without a slash find returns npos and the whole value is used.
bool Reader::readMove(Color mover, std::string_view value) {
    const std::string_view word = value.substr(0, value.find('/'));
    const auto token = notation::parseMove(trim(word));
    const std::string where = "move " + std::to_string(game_.record.moves().size() + 1);
    if (!token) return fail(where + ": not a move: '" + printable(word) + "'");
    // Works on a copy because a forced pass may be added before the move; if the move then fails,
    // neither stays in the record.
    GameRecord trial = game_.record;
    // A record may leave out a forced pass; the colour of the next move tells.
    if (trial.current().side() != mover && trial.current().mustPass()) trial.play(NO_MOVE);
    // Still the wrong colour here means the side to move had a move of its own, or the game was
    // over, so no pass can explain the order.
    if (trial.current().side() != mover) {
        return fail(where + ": " + (mover == BLACK ? "black" : "white") + " moves out of turn");
    }
    if (!trial.play(*token)) {
        return fail(where + " (" + notation::squareName(*token) + "): illegal");
    }
    game_.record = std::move(trial);
    return true;
}

// Applies one property to the game. Names it does not know fall through to the final return and
// are accepted, so extra data does not stop the read.
bool Reader::useProperty(const std::string& name, const std::string& value) {
    if (name == "B") return readMove(BLACK, value);
    if (name == "W") return readMove(WHITE, value);
    if (name == "BO") return readBoard(value);
    if (name == "TY") return readType(value);
    if (name == "GM") {
        std::string lower;
        for (char c : value)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // fail returns false, so this yields true for a match in any case and otherwise records
        // the error.
        return lower == "othello" || fail("not an Othello game: '" + printable(value) + "'");
    }
    if (name == "PB") game_.blackName = value.substr(0, MAX_KEPT_TEXT);
    if (name == "PW") game_.whiteName = value.substr(0, MAX_KEPT_TEXT);
    if (name == "RE") game_.result = value.substr(0, MAX_KEPT_TEXT);
    return true;
}

Parsed<GgfGame> Reader::read() {
    if (text_.size() > MAX_GGF_BYTES) {
        return Parsed<GgfGame>::failure("game text longer than " + std::to_string(MAX_GGF_BYTES) +
                                        " bytes");
    }
    bool ok = expect('(') && expect(';');
    std::string name, value;
    while (ok) {
        skipBlanks();
        // A ';' is looked for only between properties; one inside a value was already consumed by
        // readProperty.
        if (at_ < text_.size() && text_[at_] == ';') break;
        ok = readProperty(name, value) && useProperty(name, value);
    }
    // The && chain skips these checks after an earlier failure.
    ok = ok && expect(';') && expect(')');
    skipBlanks();
    if (ok && at_ != text_.size()) ok = fail("text after the end of the game");
    if (!ok) return Parsed<GgfGame>::failure(error_);
    return {std::move(game_), {}};
}

// Writes name[value] so that readProperty gets the value back: ']' and '\' gain a backslash. Line
// breaks become blanks to keep the game on one line.
void appendValue(std::string& out, std::string_view name, std::string_view value) {
    out += name;
    out += '[';
    for (char c : value) {
        if (c == ']' || c == '\\') out += '\\';
        out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    out += ']';
}

// Cells go out in bit order, row by row from a1, the order in which readBoard fills its array.
std::string boardValue(const GamePosition& p) {
    std::string v = std::to_string(BOARD_SIDE) + ' ';
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const Color c = p.cell(bitSquare(i));
        v += c == BLACK ? BLACK_CELL : c == WHITE ? WHITE_CELL : EMPTY_CELL;
    }
    v += ' ';
    v += p.side() == BLACK ? BLACK_CELL : WHITE_CELL;
    return v;
}

}  // namespace

Parsed<GgfGame> readGgf(std::string_view text) {
    return Reader(text).read();
}

std::string writeGgf(const GgfGame& game) {
    std::string out = "(;";
    appendValue(out, "GM", "Othello");
    appendValue(out, "PC", PROGRAM_NAME);
    appendValue(out, "PB", game.blackName);
    appendValue(out, "PW", game.whiteName);
    if (!game.result.empty()) appendValue(out, "RE", game.result);
    appendValue(out, "TY", std::to_string(BOARD_SIDE));
    appendValue(out, "BO", boardValue(game.record.start()));
    // The record stores squares without colours, so the game is replayed to learn who makes each
    // entry. A pass is written as PA under the colour that passes.
    GamePosition p = game.record.start();
    for (Square s : game.record.moves()) {
        appendValue(out, p.side() == BLACK ? "B" : "W", protocolMoveName(s));
        p.apply(s);
    }
    out += ";)";
    return out;
}
