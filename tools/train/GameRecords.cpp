/*
 * Turns archive text or binary game files into cleaned training records, and writes and reads the
 * games file that holds them. Reading only collects: a game whose text could not be understood
 * goes on with no moves, so that the cleaning rejects and counts it instead of losing it silently.
 * Cleaning replays each game, compares finished ones with their stated result, turns them to one
 * orientation, and only then drops duplicates, hashes and splits. The games file carries hash,
 * split, result and moves, not the players or the source.
 */
#include "GameRecords.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "FileBytes.h"
#include "InputFile.h"
#include "MoveListText.h"
#include "StartSymmetry.h"
#include "WthorFile.h"

namespace train {

namespace {

constexpr int VALIDATION_SHARE = 10;  // one game in this many
constexpr const char* NO_RESULT = "?";

// Result "41-23"; false when the tag holds something else.
bool parseResult(std::string_view value, int& black, int& white) {
    // The outputs are written only on success, so callers keep their earlier values when this
    // returns false.
    const auto dash = value.find('-');
    if (dash == std::string_view::npos) return false;
    int b = 0, w = 0;
    if (std::sscanf(std::string(value).c_str(), "%d-%d", &b, &w) != 2) return false;
    // Each count on its own first: the sum of two huge ones would overflow.
    if (b < 0 || w < 0 || b > 64 || w > 64 || b + w > 64) return false;
    black = b;
    white = w;
    return true;
}

// Runs from the first quote to the last, so quotes inside a name are kept. With no quote or a
// single one the result is empty. The view points into the line and must not outlive it.
std::string_view tagValue(std::string_view line) {
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (open == std::string_view::npos || close <= open) return {};
    return line.substr(open + 1, close - open - 1);
}

std::string_view trimmed(std::string_view s) {
    // The '\r' matters for files with CRLF line ends, since the callers split at '\n' alone.
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

void parseTaggedGames(std::string_view text, std::vector<GameRecord>& out,
                      const std::string& file) {
    bool inGame = false;
    int number = 0;
    GameRecord game;
    // Closes the game in hand and begins the next. The first [Event tag finds no game open, so
    // nothing is stored and the number becomes 1; the second stores game 1 and begins number 2.
    auto finish = [&] {
        if (inGame) {
            if (!game.damage.empty()) game.moves.clear();  // replay rejects it, so it is counted
            out.push_back(std::move(game));
        }
        game = GameRecord{};
        game.file = file;
        game.number = ++number;
    };
    std::size_t start = 0;
    // A last line without '\n' ends at text.size(), which sets start one past it and stops the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line.front() == '[') {
            // The space after the tag name keeps longer names that begin alike from matching. The
            // old game must be closed before the tags below are stored, because this line's own
            // value belongs to the new one.
            if (line.rfind("[Event ", 0) == 0) {
                finish();
                inGame = true;
            }
            if (line.rfind("[Result ", 0) == 0 &&
                !parseResult(tagValue(line), game.blackDiscs, game.whiteDiscs)) {
                // A failed parse leaves the counts alone, so they are reset here in case an
                // earlier Result tag of the same game had set them.
                game.blackDiscs = game.whiteDiscs = -1;
            }
            if (line.rfind("[Event ", 0) == 0) game.tournament = tagValue(line);
            if (line.rfind("[Black ", 0) == 0) game.black = tagValue(line);
            if (line.rfind("[White ", 0) == 0) game.white = tagValue(line);
            if (line.rfind("[Date ", 0) == 0) {
                const std::string_view date = tagValue(line);
                int year = 0;
                // Reads the leading digits and ignores what follows them; a value that does not
                // begin with a number gives year 0.
                const auto read = std::from_chars(date.data(), date.data() + date.size(), year);
                game.year = read.ec == std::errc{} ? year : 0;
            }
            continue;
        }
        if (!inGame) continue;
        std::istringstream words{std::string(line)};
        for (std::string word; words >> word;) {
            if (word.back() == '.') continue;  // a move number
            const Square s = parseSquareName(word);
            if (s == NO_MOVE) {
                // Only the first unreadable word is kept as the reason. Later squares are still
                // collected, but finish() clears them all, since a gap would make the rest a
                // different game.
                if (game.damage.empty()) game.damage = "\"" + word + "\" is no square";
                continue;
            }
            game.moves.push_back(s);
        }
    }
    // No [Event tag follows the last game, so it is stored here.
    finish();
}

Replay replayMoves(const std::vector<Square>& moves) {
    Replay r;
    r.end = GamePosition::start();
    // The status starts as broken, so a game without moves counts as broken.
    if (moves.empty()) return r;
    for (Square s : moves) {
        // On a refusal movesPlayed is the index of the refused move: if the third cannot be played
        // it is 2, and cleanRecords reports moves[2] as move 3.
        if (!r.end.playResolvingPass(s)) {
            r.status = ReplayStatus::broken;
            return r;
        }
        ++r.movesPlayed;
    }
    r.status = r.end.isOver() ? ReplayStatus::finished : ReplayStatus::unfinished;
    return r;
}

// The value depends on the order and the numeric codes of the squares. It is stored in the games
// file and decides the split, so changing a constant or a code moves games between training and
// validation.
std::uint64_t movesHash(const std::vector<Square>& moves) {
    // FNV-1a over the square codes, then a final mix so that the low digits are well spread.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (Square s : moves) {
        h ^= static_cast<std::uint64_t>(s);
        h *= 0x100000001b3ULL;
    }
    // The FNV multiplication carries only upwards, so its low bits never see the high ones; these
    // shifts bring them down.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// The split follows from the moves alone, so adding or removing other games never moves a game to
// the other side.
bool isValidationHash(std::uint64_t hash) {
    return hash % VALIDATION_SHARE == 0;
}

// The counters are added to, except kept, which is set at the end; they agree with each other only
// when stats starts fresh.
std::vector<GameRecord> cleanRecords(std::vector<GameRecord> raw, RecordStats& stats) {
    std::vector<GameRecord> kept;
    std::unordered_set<std::string> seen;
    for (GameRecord& game : raw) {
        ++stats.read;
        const Replay r = replayMoves(game.moves);
        if (r.status == ReplayStatus::broken) {
            ++stats.broken;
            if (!game.file.empty()) {
                // The damage comes first because its game has had its moves cleared and would
                // otherwise read "no moves". The test for empty moves must stand before the
                // indexing.
                const std::string reason =
                    !game.damage.empty() ? game.damage
                    : game.moves.empty() ? std::string("no moves")
                                         : "move " + std::to_string(r.movesPlayed + 1) + " (" +
                                               squareText(game.moves[r.movesPlayed]) +
                                               ") cannot be played";
                stats.brokenGames.push_back(game.file + " game " + std::to_string(game.number) +
                                            ": " + reason);
            }
            continue;
        }
        if (r.status == ReplayStatus::finished && game.blackDiscs >= 0) {
            const int b = r.end.count(BLACK), w = r.end.count(WHITE);
            const int margin = game.blackDiscs - game.whiteDiscs;
            // Margins are compared, not counts, and either way of scoring empty squares will do.
            // With 40 and 20 discs on the board, a stated 44-20 has margin 24, not 20, and passes
            // only if finalMargin gives 24.
            if (margin != b - w && margin != r.end.finalMargin(BLACK)) {
                ++stats.resultMismatch;
                continue;
            }
        }
        // Must come before the duplicate test and the hash: otherwise mirrored copies of one game
        // would both be kept and could fall on both sides of the split.
        game.moves = startingWithF5(game.moves);
        // The whole move text is compared, not the hash, so a hash collision cannot drop a game.
        // The first copy read is the one kept.
        if (!seen.insert(movesText(game.moves)).second) {
            ++stats.duplicates;
            continue;
        }
        game.hash = movesHash(game.moves);
        game.validation = isValidationHash(game.hash);
        stats.finished += r.status == ReplayStatus::finished;
        stats.validation += game.validation;
        kept.push_back(std::move(game));
    }
    // Equal hashes are ordered by moves, which are distinct by now, so the order does not depend
    // on the order of reading.
    std::sort(kept.begin(), kept.end(), [](const GameRecord& a, const GameRecord& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.moves < b.moves;
    });
    stats.kept = static_cast<int>(kept.size());
    return kept;
}

std::string gamesFileLine(const GameRecord& game) {
    char head[64];
    // Padded with zeros because parseGamesFileLine insists on 16 digits.
    std::snprintf(head, sizeof head, "%016llx %c ", static_cast<unsigned long long>(game.hash),
                  game.validation ? 'V' : 'T');
    const std::string result = game.blackDiscs < 0 ? std::string(NO_RESULT)
                                                   : std::to_string(game.blackDiscs) + "-" +
                                                         std::to_string(game.whiteDiscs);
    return head + result + " " + movesText(game.moves);
}

// On false, game may be partly filled and must be discarded.
bool parseGamesFileLine(std::string_view line, GameRecord& game) {
    line = trimmed(line);
    std::istringstream in{std::string(line)};
    std::string hash, split, result, moves;
    if (!(in >> hash >> split >> result >> moves)) return false;
    if (hash.size() != 16 || (split != "T" && split != "V")) return false;
    game = GameRecord{};
    // A damaged file must not throw: sixteen hex digits or the line is refused.
    const auto parsed = std::from_chars(hash.data(), hash.data() + hash.size(), game.hash, 16);
    // from_chars succeeds on a valid beginning, so the end pointer shows whether all 16 characters
    // were hex digits.
    if (parsed.ec != std::errc{} || parsed.ptr != hash.data() + hash.size()) return false;
    // Taken from the letter, not worked out again, so a written file keeps its split even if
    // VALIDATION_SHARE changes.
    game.validation = split == "V";
    if (result != NO_RESULT && !parseResult(result, game.blackDiscs, game.whiteDiscs)) return false;
    return parseMovesText(moves, game.moves);
}

bool writeGamesFile(const std::string& path, const std::vector<GameRecord>& games,
                    const std::string& header) {
    std::ostringstream out;
    std::istringstream lines(header);
    // Every header line gets its own '#', or readGamesFile would refuse the second line of a
    // longer header.
    for (std::string line; std::getline(lines, line);) out << "# " << line << '\n';
    for (const GameRecord& game : games) out << gamesFileLine(game) << '\n';
    return replaceFileWhole(path, out.str());
}

std::string readGamesFile(const std::string& path, std::vector<GameRecord>& games) {
    InputFile in(path);
    if (!in) return in.error();
    // Cleared only once the file is open. After a bad line, games holds those read before it.
    games.clear();
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        GameRecord game;
        if (!parseGamesFileLine(line, game))
            return path + " line " + std::to_string(number) + ": not a games file line";
        games.push_back(std::move(game));
    }
    // The loop ends at a read failure as well as at the end of the file; the stream's error tells
    // them apart.
    return in.error();
}

std::string readRecordsFile(const std::string& path, std::string& text) {
    FileText file = readFileText(path, MAX_RECORDS_FILE_BYTES);
    if (!file) return file.error;
    text = std::move(*file.text);
    return {};
}

std::string readArchiveGames(const std::string& path, std::vector<GameRecord>& out,
                             std::vector<std::string>& notes) {
    if (!records::isWthorGamesFile(path)) {
        std::string text;
        if (std::string fault = readRecordsFile(path, text); !fault.empty()) return fault;
        parseTaggedGames(text, out, path);
        return {};
    }
    const records::WthorFile file = records::WthorFile::read(path);
    if (!file) return file.error();
    notes.insert(notes.end(), file.problems().begin(), file.problems().end());
    for (const records::WthorGame& wthor : file.games()) {
        GameRecord game;
        game.moves = wthor.moves;
        // The binary form keeps black's count alone: the two add up to the board.
        if (wthor.blackDiscs >= 0) {
            game.blackDiscs = wthor.blackDiscs;
            game.whiteDiscs = BOARD_SQUARES - wthor.blackDiscs;
        }
        game.tournament = wthor.tournament;
        game.black = wthor.black;
        game.white = wthor.white;
        game.year = wthor.year;
        game.file = path;
        game.number = wthor.number;
        // This is only a reason for the report: cleanRecords rejects a game when its replay fails,
        // not because this is set.
        game.damage = wthor.damage;
        out.push_back(std::move(game));
    }
    return {};
}

}  // namespace train
