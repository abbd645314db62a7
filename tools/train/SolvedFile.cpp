/*
 * Turns exactly solved positions into text and back, refusing text whose parts contradict each
 * other. Encoding writes a line per position and a closing count; decoding cuts the text into
 * lines, has each one parsed and checked against the legal moves of its board, and hands the
 * positions over only once the closing count matches. Whole-file reading and writing sit on top of
 * these two, and the directory reader goes through a run's chunks, comparing each position with
 * the run's empties setting. Faults travel upwards as strings, with the line number and the path
 * put in front on the way; an empty string means success.
 */
#include "SolvedFile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChunkJobs.h"
#include "FileBytes.h"
#include "MoveListText.h"
#include "engine/Bitboard.h"
#include "engine/Notation.h"

namespace train {

namespace {

constexpr int CELLS = 64;
constexpr int MAX_MARGIN = 64;
constexpr char BLACK_CHAR = notation::BLACK_MARK, WHITE_CHAR = notation::WHITE_MARK,
               EMPTY_CHAR = notation::EMPTY_MARK;
constexpr const char* END_WORD = "end";
constexpr const char* CHUNK_PREFIX = "chunk-";
constexpr const char* CHUNK_EXTENSION = ".txt";
constexpr const char* EMPTIES_KEY = "empties=";
constexpr int CHUNK_DIGITS = 5;
constexpr std::size_t CHUNK_NAME_BYTES = 32;  // "chunk-" + digits + ".txt" with room to spare
// A position's line is about 140 bytes: some 450,000 positions, far more than a chunk holds.
constexpr std::size_t MAX_SOLVED_FILE_BYTES = std::size_t{64} << 20;

// A whole decimal number within the board's margins, nothing else.
bool parseMargin(const std::string& text, int& value) {
    // std::stoi stops at the first character that is not a digit, so "12x" gives 12 with used at 2
    // of 3 and fails the size test below. Empty text or a number too large for an int throws,
    // which also counts as a refusal.
    std::size_t used = 0;
    try {
        value = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && value >= -MAX_MARGIN && value <= MAX_MARGIN;
}

// Returns the fault, or an empty string when the line is good. `out` is filled along the way, so
// after a fault it holds a partial position and must be dropped.
std::string parseLine(const std::string& line, SolvedPosition& out) {
    std::istringstream in(line);
    std::string board, side, exact;
    if (!(in >> board >> side >> exact)) return "fewer than three fields";
    if (board.size() != CELLS) return "a board of " + std::to_string(board.size()) + " cells";
    std::uint64_t black = 0, white = 0;
    for (int i = 0; i < CELLS; ++i) {
        const std::uint64_t b = std::uint64_t{1} << i;
        if (board[i] == BLACK_CHAR)
            black |= b;
        else if (board[i] == WHITE_CHAR)
            white |= b;
        else if (board[i] != EMPTY_CHAR) return std::string("a board cell '") + board[i] + "'";
    }
    if (side.size() != 1 || (side[0] != BLACK_CHAR && side[0] != WHITE_CHAR))
        return "side to move '" + side + "'";
    const GamePosition p =
        GamePosition::fromDiscs(black, white, side[0] == BLACK_CHAR ? BLACK : WHITE);
    out.position = p;
    if (!parseMargin(exact, out.exact)) return "exact value '" + exact + "'";
    out.moves.clear();
    std::uint64_t listed = 0;
    // Starts at -65, below every permitted margin, so the first move always replaces it. With no
    // moves listed it stays -65, which no exact value can equal, so a position without a legal
    // move is refused.
    int best = -MAX_MARGIN - 1;
    for (std::string pair; in >> pair;) {
        const std::size_t eq = pair.find('=');
        MoveValue m;
        // The name has to be known good before bitIndex turns it into a shift below.
        if (eq == std::string::npos || (m.move = parseSquareName(pair.substr(0, eq))) == NO_MOVE)
            return "move '" + pair + "'";
        if (!parseMargin(pair.substr(eq + 1), m.exact)) return "move value '" + pair + "'";
        const std::uint64_t b = std::uint64_t{1} << bitIndex(m.move);
        // A repeat must be caught here: "d3=2 d3=4" sets the same bit twice, and the comparison
        // with the legal moves would not notice.
        if (listed & b) return "move " + squareText(m.move) + " listed twice";
        listed |= b;
        best = std::max(best, m.exact);
        out.moves.push_back(m);
    }
    // Comparing whole masks finds a missing legal move and a listed illegal one alike.
    if (listed != p.legalMoves()) return "the moves listed are not the legal moves";
    if (best != out.exact) return "exact value " + exact + " is not the best move's";
    // The line may list its moves in any order; sorting gives the square order that SolvedPosition
    // promises, so that comparing two positions does not depend on how the text was arranged.
    std::sort(out.moves.begin(), out.moves.end(), [](const MoveValue& a, const MoveValue& b) {
        return bitIndex(a.move) < bitIndex(b.move);
    });
    return {};
}

}  // namespace

// Nothing is checked here: moves are written in the order they are held, and a position that
// breaks the format's rules only shows when it is decoded. An empty list gives just "end 0".
std::string SolvedFile::encode(const std::vector<SolvedPosition>& positions) {
    std::string text;
    for (const SolvedPosition& s : positions) {
        for (int i = 0; i < CELLS; ++i) {
            const std::uint64_t b = std::uint64_t{1} << i;
            text += s.position.discs(BLACK) & b   ? BLACK_CHAR
                    : s.position.discs(WHITE) & b ? WHITE_CHAR
                                                  : EMPTY_CHAR;
        }
        text += ' ';
        text += s.position.side() == BLACK ? BLACK_CHAR : WHITE_CHAR;
        text += ' ' + std::to_string(s.exact);
        for (const MoveValue& m : s.moves)
            text += ' ' + squareText(m.move) + '=' + std::to_string(m.exact);
        text += '\n';
    }
    text += std::string(END_WORD) + ' ' + std::to_string(positions.size()) + '\n';
    return text;
}

std::string SolvedFile::decode(const std::string& text, std::vector<SolvedPosition>& out) {
    // Positions gather here first, so that a fault on a late line leaves `out` untouched.
    std::vector<SolvedPosition> read;
    std::size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        ++line;
        const std::string where = "line " + std::to_string(line) + ": ";
        if (end == std::string::npos) return where + "cut short (no line end)";
        const std::string content = text.substr(at, end - at);
        at = end + 1;
        // A position line cannot be mistaken for this one, as it starts with a board cell. The
        // count is compared as text, so after three positions only "end 3" passes, not "end 03" or
        // "end 3 " with a trailing space.
        if (content.rfind(END_WORD, 0) == 0) {
            const std::string count = std::to_string(read.size());
            if (content != std::string(END_WORD) + ' ' + count)
                return where + "'" + content + "' after " + count + " positions";
            if (at != text.size()) return where + "text after the end line";
            out.insert(out.end(), read.begin(), read.end());
            return {};
        }
        SolvedPosition s;
        const std::string fault = parseLine(content, s);
        if (!fault.empty()) return where + fault;
        read.push_back(std::move(s));
    }
    return "cut short: no end line after " + std::to_string(read.size()) + " positions";
}

bool SolvedFile::write(const std::string& path, const std::vector<SolvedPosition>& positions) {
    return replaceFileWhole(path, encode(positions));
}

std::string SolvedFile::read(const std::string& path, std::vector<SolvedPosition>& out) {
    const FileText file = readFileText(path, MAX_SOLVED_FILE_BYTES);
    if (!file) return file.error;
    const std::string fault = decode(*file.text, out);
    return fault.empty() ? fault : path + ": " + fault;
}

std::string SolvedFile::chunkPath(const std::string& dir, int chunk) {
    char name[CHUNK_NAME_BYTES];
    // The width is a minimum: chunk 7 becomes chunk-00007.txt, while a number of six digits keeps
    // them all.
    std::snprintf(name, sizeof name, "%s%0*d%s", CHUNK_PREFIX, CHUNK_DIGITS, chunk,
                  CHUNK_EXTENSION);
    return dir + "/" + name;
}

// Chunks are appended as they pass, so after an error `out` may already hold the earlier ones; the
// result must be checked before `out` is used.
std::string SolvedFile::readDirectory(const std::string& dir, std::vector<SolvedPosition>& out,
                                      int& empties) {
    const std::string settingsPath = dir + "/" + ChunkJobs::SETTINGS_NAME;
    const FileText file = readFileText(settingsPath, ChunkJobs::MAX_SETTINGS_BYTES);
    if (!file) return file.error;
    const std::string& settings = *file.text;
    const std::size_t key = settings.find(EMPTIES_KEY);
    if (key == std::string::npos) return settingsPath + ": without empties";
    empties = std::atoi(settings.c_str() + key + std::string(EMPTIES_KEY).size());
    int chunks = 0;
    std::error_code error;
    // Directory order is unspecified, so this pass only counts. The names are then built from 0
    // upwards: with chunks 0, 1 and 3 the count is 3, and chunk 2 is reported missing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(CHUNK_PREFIX, 0) == 0 && entry.path().extension() == CHUNK_EXTENSION)
            ++chunks;
    }
    // A directory that cannot be opened yields no entries, so this test comes before the one for
    // zero chunks to report the real cause.
    if (error) return dir + ": " + error.message();
    if (chunks == 0) return dir + ": no chunk files";
    for (int k = 0; k < chunks; ++k) {
        const std::string path = chunkPath(dir, k);
        if (!std::filesystem::exists(path)) return path + ": missing";
        std::vector<SolvedPosition> chunk;
        const std::string fault = read(path, chunk);
        if (!fault.empty()) return fault;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            if (chunk[i].position.empties() != empties)
                return path + ": position " + std::to_string(i + 1) + " has " +
                       std::to_string(chunk[i].position.empties()) + " empties, not " +
                       std::to_string(empties);
        }
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return {};
}

}  // namespace train
