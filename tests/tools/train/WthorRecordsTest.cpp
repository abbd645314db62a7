// The federation's binary yearly files read as the tagged text of the same games is: the same
// games (names, year, result, moves) for the training tools and the book tool, a damaged file
// named with its game and skipped or refused as the text reader skips or refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameRecords.h"
#include "OpeningRecords.h"
#include "TrainTestSupport.h"
#include "WthorFile.h"

namespace {

using namespace train;
using Bytes = std::vector<std::uint8_t>;

constexpr int YEAR = 1978;
// The layout, written out here on its own so that the reader is checked against it.
constexpr std::size_t HEADER_BYTES = 16;
constexpr std::size_t GAME_COUNT_AT = 4;
constexpr std::size_t NAME_COUNT_AT = 8;
constexpr std::size_t YEAR_AT = 10;
constexpr std::size_t SIZE_AT = 12;
constexpr unsigned BOARD_SIZE = 8;
constexpr std::size_t GAME_BYTES = 68;
constexpr std::size_t BLACK_AT = 2;
constexpr std::size_t WHITE_AT = 4;
constexpr std::size_t DISCS_AT = 6;
constexpr std::size_t THEORETICAL_AT = 7;
constexpr std::size_t MOVES_AT = 8;
constexpr std::uint8_t NO_SQUARE = 99;
using records::PLAYER_NAME_BYTES;
using records::TOURNAMENT_NAME_BYTES;
constexpr int BOOK_LENGTH = 20;

struct FixtureGame {
    const char* tournament;
    const char* black;
    const char* white;
    int blackDiscs;
    const char* moves;
};

// A finished game with passes, a wipe-out (its empties counted for the winner), a game that
// stops early; Latin-1 names, and one too long for the binary form's field.
const FixtureGame FIXTURE[] = {
    {"World Championship - 1978", "Inoue Hiroshi", "Heiberg Thomas", 43,
     train_test::GAME_WITH_PASSES},
    {"Open de Paris - 1978", "L\xe9vy \xc9ric", "Inoue Hiroshi", 64, train_test::WIPE_OUT_GAME},
    {"Championnat de France - 1978", "Heiberg Thomas", "L\xe9vy \xc9ric", 33, "f5f6e6f4"},
};

// The tagged text form, as the archives write it.
std::string textForm(const std::vector<FixtureGame>& games) {
    std::string text;
    for (const FixtureGame& g : games) {
        text += std::string("[Event \"") + g.tournament + "\"]\n[Date \"" + std::to_string(YEAR) +
                "\"]\n[Black \"" + g.black + "\"]\n[White \"" + g.white + "\"]\n[Result \"" +
                std::to_string(g.blackDiscs) + "-" + std::to_string(64 - g.blackDiscs) + "\"]\n";
        const std::vector<Square> moves = train_test::moves(g.moves);
        for (std::size_t i = 0; i < moves.size(); i += 2) {
            text += std::to_string(i / 2 + 1) + ". " + squareText(moves[i]);
            if (i + 1 < moves.size()) text += " " + squareText(moves[i + 1]);
            text += "\n";
        }
    }
    return text;
}

std::size_t gameAt(int number) {
    return HEADER_BYTES + static_cast<std::size_t>(number - 1) * GAME_BYTES;
}

void put16(Bytes& b, std::size_t at, unsigned value) {
    b[at] = static_cast<std::uint8_t>(value);
    b[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

Bytes header(std::size_t bytes, unsigned sizeByte) {
    Bytes b(bytes, 0);
    b[0] = 20, b[1] = 26, b[2] = 12, b[3] = 23;  // made 2026-12-23
    b[SIZE_AT] = static_cast<std::uint8_t>(sizeByte);
    return b;
}

Bytes nameFile(const std::vector<std::string>& names, std::size_t nameBytes) {
    Bytes b = header(HEADER_BYTES + names.size() * nameBytes, static_cast<unsigned>(nameBytes));
    put16(b, NAME_COUNT_AT, static_cast<unsigned>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t kept = std::min(names[i].size(), nameBytes - 1);  // and a NUL
        std::copy_n(names[i].begin(), kept, b.begin() + HEADER_BYTES + i * nameBytes);
    }
    return b;
}

// The binary form of the same games: the games file and its two name files.
struct BinaryForm {
    Bytes games, players, tournaments;
};

BinaryForm binaryForm(const std::vector<FixtureGame>& games) {
    std::vector<std::string> players, tournaments;
    auto number = [](std::vector<std::string>& names, const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) return static_cast<unsigned>(at - names.begin());
        names.push_back(name);
        return static_cast<unsigned>(names.size() - 1);
    };
    BinaryForm form;
    form.games = header(HEADER_BYTES + games.size() * GAME_BYTES, BOARD_SIZE);
    form.games[GAME_COUNT_AT] = static_cast<std::uint8_t>(games.size());
    put16(form.games, YEAR_AT, YEAR);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::size_t at = HEADER_BYTES + i * GAME_BYTES;
        put16(form.games, at, number(tournaments, games[i].tournament));
        put16(form.games, at + BLACK_AT, number(players, games[i].black));
        put16(form.games, at + WHITE_AT, number(players, games[i].white));
        form.games[at + DISCS_AT] = form.games[at + THEORETICAL_AT] =
            static_cast<std::uint8_t>(games[i].blackDiscs);
        const std::vector<Square> moves = train_test::moves(games[i].moves);
        for (std::size_t k = 0; k < moves.size(); ++k)
            form.games[at + MOVES_AT + k] = static_cast<std::uint8_t>(moves[k]);
    }
    form.players = nameFile(players, PLAYER_NAME_BYTES);
    form.tournaments = nameFile(tournaments, TOURNAMENT_NAME_BYTES);
    return form;
}

void write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class WthorRecords : public testing::Test {
  protected:
    void SetUp() override {
        // One folder a test: ctest runs them side by side.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = (std::filesystem::path(testing::TempDir()) / ("wthor-records-" + test)).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the binary form's three files, the games file under `name`; its path.
    std::string writeBinary(const BinaryForm& form, const std::string& name = "WTH_1978.wtb") {
        write(dir_ + "/WTHOR.JOU", form.players);
        write(dir_ + "/WTHOR.TRN", form.tournaments);
        write(dir_ + "/" + name, form.games);
        return dir_ + "/" + name;
    }
    std::string writeText(const std::string& text) {
        write(dir_ + "/WTH_1978.pgn", text);
        return dir_ + "/WTH_1978.pgn";
    }

    std::string dir_;
};

std::vector<GameRecord> readOrFail(const std::string& path) {
    std::vector<GameRecord> games;
    std::vector<std::string> notes;
    EXPECT_EQ(readArchiveGames(path, games, notes), "") << path;
    EXPECT_TRUE(notes.empty()) << notes.front();
    return games;
}

// Every field the two forms give alike, all but the file's own name, as one line.
std::string describe(const GameRecord& g) {
    return std::to_string(g.number) + " [" + g.tournament + "] " + std::to_string(g.year) + " [" +
           g.black + "] [" + g.white + "] " + std::to_string(g.blackDiscs) + "-" +
           std::to_string(g.whiteDiscs) + " " + movesText(g.moves) + " [" + g.damage + "]";
}

// The binary form's fixed-size fields hold a longer name's first bytes only, and a NUL.
GameRecord namesCut(GameRecord g) {
    g.tournament.resize(std::min(g.tournament.size(), TOURNAMENT_NAME_BYTES - 1));
    g.black.resize(std::min(g.black.size(), PLAYER_NAME_BYTES - 1));
    g.white.resize(std::min(g.white.size(), PLAYER_NAME_BYTES - 1));
    return g;
}

// An unknown name: the binary records give it to the 268 games of one tournament whose text
// name ("Parties du \"Coq\" - 1988" and its other years) holds quotes.
constexpr const char* UNKNOWN_NAME = "?";
constexpr int UNKNOWN_TOURNAMENT_GAMES = 268;

// The games' count of unknown tournament names in the binary form, whose text name is taken.
int expectSameGames(const std::vector<GameRecord>& text, const std::vector<GameRecord>& binary) {
    int unknown = 0;
    EXPECT_EQ(text.size(), binary.size());
    for (std::size_t i = 0; i < text.size() && i < binary.size(); ++i) {
        GameRecord expected = namesCut(text[i]);
        if (binary[i].tournament == UNKNOWN_NAME && text[i].tournament != UNKNOWN_NAME) {
            expected.tournament = UNKNOWN_NAME;
            ++unknown;
        }
        EXPECT_EQ(describe(expected), describe(binary[i])) << text[i].file;
        GameRecord sameFile = binary[i];
        sameFile.file = text[i].file;
        EXPECT_EQ(sameFile, expected) << "a field left out of describe()";
    }
    return unknown;
}

TEST_F(WthorRecords, BothFormsOfAYearGiveTheSameGames) {
    const std::vector<FixtureGame> games(std::begin(FIXTURE), std::end(FIXTURE));
    const std::vector<GameRecord> text = readOrFail(writeText(textForm(games)));
    const std::string binaryPath = writeBinary(binaryForm(games));
    const std::vector<GameRecord> binary = readOrFail(binaryPath);
    ASSERT_EQ(binary.size(), games.size());
    EXPECT_EQ(binary[1].black, "L\xe9vy \xc9ric");
    EXPECT_EQ(binary[1].tournament, "Open de Paris - 1978");
    EXPECT_EQ(binary[1].year, YEAR);
    EXPECT_EQ(binary[1].whiteDiscs, 0);
    EXPECT_EQ(binary[2].number, 3);
    EXPECT_EQ(binary[2].tournament, "Championnat de France - 1");
    EXPECT_EQ(expectSameGames(text, binary), 0);

    train::RecordStats textStats, binaryStats;
    const std::vector<GameRecord> textKept = cleanRecords(text, textStats);
    const std::vector<GameRecord> binaryKept = cleanRecords(binary, binaryStats);
    EXPECT_EQ(binaryStats.kept, 3);
    ASSERT_EQ(textKept.size(), binaryKept.size());
    for (std::size_t i = 0; i < textKept.size(); ++i)
        EXPECT_EQ(gamesFileLine(textKept[i]), gamesFileLine(binaryKept[i]));

    // The form is the file's, not its name's: the same bytes under another name read alike.
    expectSameGames(text, readOrFail(writeBinary(binaryForm(games), "games.bin")));
}

TEST_F(WthorRecords, TheBookReaderTakesTheSameLinesFromBothForms) {
    const std::vector<FixtureGame> games(std::begin(FIXTURE), std::end(FIXTURE));
    std::vector<MoveLine> fromText, fromBinary;
    ::RecordStats textStats, binaryStats;
    ASSERT_EQ(readGameFile(writeText(textForm(games)), BOOK_LENGTH, fromText, textStats), "");
    ASSERT_EQ(readGameFile(writeBinary(binaryForm(games)), BOOK_LENGTH, fromBinary, binaryStats),
              "");
    EXPECT_EQ(fromText.size(), games.size());
    EXPECT_EQ(fromText, fromBinary);
    EXPECT_EQ(binaryStats.read, textStats.read);
    EXPECT_EQ(binaryStats.rejected, 0);
}

TEST_F(WthorRecords, ADamagedGameIsSkippedAndCountedAsTheTextReaderSkipsOne) {
    std::vector<FixtureGame> games(std::begin(FIXTURE), std::end(FIXTURE));
    BinaryForm form = binaryForm(games);
    form.games[gameAt(2) + MOVES_AT + 4] = NO_SQUARE;  // move 5
    std::string text = textForm(games);
    // Game 2's move 5, the first of its third line.
    text.replace(text.find("\n3. ", text.find(FIXTURE[1].tournament)) + 4, 2, "z9");
    for (const std::string& path : {writeBinary(form), writeText(text)}) {
        std::vector<GameRecord> raw;
        std::vector<std::string> notes;
        ASSERT_EQ(readArchiveGames(path, raw, notes), "");
        train::RecordStats stats;
        cleanRecords(raw, stats);
        EXPECT_EQ(stats.read, 3) << path;
        EXPECT_EQ(stats.broken, 1) << path;
        EXPECT_EQ(stats.kept, 2) << path;
        ASSERT_EQ(stats.brokenGames.size(), 1u) << path;
        EXPECT_TRUE(stats.brokenGames[0].starts_with(path + " game 2: ")) << stats.brokenGames[0];
    }
}

// A damaged binary file: its bytes changed, and what the readers say. "@" stands for the
// folder; a refused file gives no games, a read one its games with the damaged ones skipped.
struct Damage {
    const char* name;
    std::function<void(BinaryForm&)> damage;
    const char* refusal;  // "" when the file is read
    const char* skipped;  // the broken game's line, "" for none
    const char* note;     // a fault that leaves the game its moves, "" for none
};

const Damage DAMAGES[] = {
    {"a cut game", [](BinaryForm& f) { f.games.resize(f.games.size() - 30); }, "",
     "@/WTH_1978.wtb game 3: cut short, the file ends after 38 of its 68 bytes", ""},
    {"a move byte out of range",
     [](BinaryForm& f) { f.games[gameAt(2) + MOVES_AT + 4] = NO_SQUARE; }, "",
     "@/WTH_1978.wtb game 2: move 5 is byte 99, no square", ""},
    {"a move byte off the board's columns",
     [](BinaryForm& f) { f.games[gameAt(1) + MOVES_AT] = 40; }, "",
     "@/WTH_1978.wtb game 1: move 1 is byte 40, no square", ""},
    {"a move after the end", [](BinaryForm& f) { f.games[gameAt(3) + MOVES_AT + 5] = 56; }, "",
     "@/WTH_1978.wtb game 3: move 6 comes after the end of the game", ""},
    {"an illegal move", [](BinaryForm& f) { f.games[gameAt(1) + MOVES_AT] = 11; }, "",
     "@/WTH_1978.wtb game 1: move 1 (a1) cannot be played", ""},
    {"an illegal move late in the game",
     [](BinaryForm& f) { f.games[gameAt(3) + MOVES_AT + 3] = 88; }, "",
     "@/WTH_1978.wtb game 3: move 4 (h8) cannot be played", ""},
    {"a count over the games held", [](BinaryForm& f) { f.games[GAME_COUNT_AT] = 5; },
     "cannot read @/WTH_1978.wtb: the header counts 5 games, but its 220 bytes hold 3", "", ""},
    {"a count under the games held", [](BinaryForm& f) { f.games[GAME_COUNT_AT] = 2; },
     "cannot read @/WTH_1978.wtb: the header counts 2 games, but its 220 bytes hold 3", "", ""},
    {"bytes after the last game", [](BinaryForm& f) { f.games.resize(f.games.size() + 10); },
     "cannot read @/WTH_1978.wtb: the header counts 3 games, but its 230 bytes hold 3 and 10 "
     "bytes more",
     "", ""},
    {"a cut header", [](BinaryForm& f) { f.games.resize(10); },
     "cannot read @/WTH_1978.wtb: shorter than its 16-byte header", "", ""},
    {"an empty games file", [](BinaryForm& f) { f.games.clear(); },
     "cannot read @/WTH_1978.wtb: is empty", "", ""},
    {"another board size", [](BinaryForm& f) { f.games[SIZE_AT] = 10; },
     "cannot read @/WTH_1978.wtb: board size 10, not 8", "", ""},
    {"names of the wrong size", [](BinaryForm& f) { f.tournaments[SIZE_AT] = 20; },
     "cannot read @/WTHOR.TRN: names of 20 bytes, not 26", "", ""},
    {"a names count that disagrees", [](BinaryForm& f) { f.players[NAME_COUNT_AT] = 9; },
     "cannot read @/WTHOR.JOU: the header counts 9 names, but 76 bytes hold 3", "", ""},
    {"a player not in the names", [](BinaryForm& f) { put16(f.games, gameAt(2) + WHITE_AT, 999); },
     "", "", "@/WTH_1978.wtb game 2: white player number 999 is not in @/WTHOR.JOU"},
    {"a result over the board", [](BinaryForm& f) { f.games[gameAt(1) + DISCS_AT] = 70; }, "", "",
     "@/WTH_1978.wtb game 1: black's discs 70 are more than the board holds"},
};

std::string inFolder(std::string text, const std::string& dir) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, dir), at += dir.size();
    return text;
}

TEST_F(WthorRecords, DamagedFilesAreNamedAndSkippedOrRefused) {
    const std::vector<FixtureGame> games(std::begin(FIXTURE), std::end(FIXTURE));
    for (const Damage& d : DAMAGES) {
        BinaryForm form = binaryForm(games);
        d.damage(form);
        const std::string path = writeBinary(form);
        std::vector<GameRecord> raw;
        std::vector<std::string> notes;
        const std::string refusal = readArchiveGames(path, raw, notes);
        EXPECT_EQ(refusal, inFolder(d.refusal, dir_)) << d.name;
        if (!refusal.empty()) {
            EXPECT_TRUE(raw.empty()) << d.name;
            // The book tool refuses the file the same way.
            std::vector<MoveLine> lines;
            ::RecordStats bookStats;
            EXPECT_EQ(readGameFile(path, BOOK_LENGTH, lines, bookStats), refusal) << d.name;
            continue;
        }
        train::RecordStats stats;
        cleanRecords(raw, stats);
        const std::string skipped = inFolder(d.skipped, dir_);
        EXPECT_EQ(stats.read, 3) << d.name;
        EXPECT_EQ(stats.brokenGames,
                  skipped.empty() ? std::vector<std::string>{} : std::vector<std::string>{skipped})
            << d.name;
        EXPECT_EQ(stats.kept, skipped.empty() ? 3 : 2) << d.name;
        const std::string note = inFolder(d.note, dir_);
        EXPECT_EQ(notes, note.empty() ? std::vector<std::string>{} : std::vector<std::string>{note})
            << d.name;
        // The book tool rejects the same games.
        std::vector<MoveLine> lines;
        ::RecordStats bookStats;
        ASSERT_EQ(readGameFile(path, BOOK_LENGTH, lines, bookStats), "") << d.name;
        EXPECT_EQ(bookStats.rejected, skipped.empty() ? 0 : 1) << d.name;
        if (!skipped.empty()) {
            ASSERT_EQ(bookStats.rejectedGames.size(), 1u) << d.name;
            EXPECT_EQ(bookStats.rejectedGames[0].substr(0, skipped.find(": ")),
                      skipped.substr(0, skipped.find(": ")))
                << d.name;
        }
    }
}

TEST_F(WthorRecords, AGamesFileWithoutItsNamesIsRefusedNamingTheMissingFile) {
    const std::string path = writeBinary(binaryForm({FIXTURE[0]}));
    std::filesystem::remove(dir_ + "/WTHOR.JOU");
    std::vector<GameRecord> raw;
    std::vector<std::string> notes;
    EXPECT_EQ(readArchiveGames(path, raw, notes),
              "cannot read " + dir_ + "/WTHOR.JOU: No such file or directory (the names of " +
                  path + ")");
    EXPECT_TRUE(raw.empty());
}

// The records themselves, where the records folder ($REVERSI_RECORDS) holds both forms
// (wthor/ and wthor-wtb/): every year of the binary form gives the games of its text form.
TEST(WthorSharedRecords, EveryYearGivesTheSameGamesInBothForms) {
    const char* folder = std::getenv("REVERSI_RECORDS");
    if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "REVERSI_RECORDS is not set";
    const std::filesystem::path text = std::filesystem::path(folder) / "wthor";
    const std::filesystem::path binary = std::filesystem::path(folder) / "wthor-wtb";
    std::error_code error;
    if (!std::filesystem::is_directory(text, error) ||
        !std::filesystem::is_directory(binary, error))
        GTEST_SKIP() << "no wthor/ and wthor-wtb/ in " << folder;
    int years = 0, unknownNames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(binary)) {
        if (entry.path().extension() != ".wtb") continue;
        const std::filesystem::path pgn =
            text / std::filesystem::path(entry.path().filename()).replace_extension(".pgn");
        ASSERT_TRUE(std::filesystem::exists(pgn)) << pgn;
        unknownNames +=
            expectSameGames(readOrFail(pgn.string()), readOrFail(entry.path().string()));
        ++years;
    }
    EXPECT_GT(years, 0);
    EXPECT_LE(unknownNames, UNKNOWN_TOURNAMENT_GAMES);
}

}  // namespace
