/*
 * Tests the way of a game record from tagged text to the cleaned list and the games file. tagged
 * writes the text that parseTaggedGames reads; cleanRecords then drops broken, mismatched and
 * duplicate games, turns the rest to a common first move and gives them a hash. That hash decides
 * alone whether a game is for validation, so the tests pin its values as well as the counts. The
 * last test sends cleaned games through a file and feeds the line parser malformed lines.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>

#include "GameRecords.h"
#include "StartSymmetry.h"
#include "TrainTestSupport.h"

namespace {

using namespace train;
using train_test::moves;

// Worked out by hand from the hash's definition (FNV-1a over the square codes, then mixed).
constexpr std::uint64_t GOLDEN_HASH = 0xcdddf8643c177022ULL;
constexpr std::uint64_t GOLDEN_WIPE_OUT_HASH = 0xaac75833ee4774f4ULL;

std::string tagged(const char* result, const std::string& moveText) {
    std::string text =
        "[Event \"Test\"]\n[Date \"2004\"]\n[Black \"A\"]\n[White \"B\"]\n[Result \"";
    text += result;
    text += "\"]\n";
    // Four characters are two moves, one numbered line: "f5d6c3" becomes "1. F5 D6" and "2. C3".
    // Upper-case letters and the line ends with a carriage return, unlike those of the tags, make
    // the parser cope with both.
    for (std::size_t i = 0, n = 1; i < moveText.size(); i += 4, ++n) {
        text += std::to_string(n) + ". ";
        for (std::size_t k = i; k < i + 4 && k < moveText.size(); k += 2) {
            text += char(std::toupper(moveText[k]));
            text += moveText[k + 1];
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

std::string transposed(const std::string& text) {
    std::vector<Square> m;
    parseMovesText(text, m);
    // Mirroring each square gives the same game seen from another side, so only a comparison up to
    // symmetry can find the duplicate.
    for (Square& s : m) s = transformSquare(s, StartSymmetry::transpose);
    return movesText(m);
}

TEST(Records, PassesAreResolvedByLegalityAndBrokenGamesCounted) {
    const Replay r = replayMoves(moves(train_test::GAME_WITH_PASSES));
    EXPECT_EQ(r.status, ReplayStatus::finished);
    // Sixty moves and the four starting discs fill the board, and 43 + 21 = 64 agrees.
    EXPECT_EQ(r.movesPlayed, 60);
    EXPECT_EQ(r.end.count(BLACK), 43);
    EXPECT_EQ(r.end.count(WHITE), 21);

    // The same game with its 50th move replaced by one that no side can play there.
    std::string broken = train_test::GAME_WITH_PASSES;
    // A move takes two characters, so the 50th starts at offset 98. The square d4 is occupied from
    // the start, which makes the move impossible for both sides.
    broken.replace(2 * 49, 2, "d4");
    EXPECT_EQ(replayMoves(moves(broken.c_str())).status, ReplayStatus::broken);
    // A move that only the other side could play, while the side to move has moves of its
    // own, is not a pass.
    GamePosition afterF5 = GamePosition::start();
    ASSERT_TRUE(afterF5.play(toSquare(5, 4)));
    // Swapping the two sets of discs gives the moves Black would have, although White is to move.
    // Squares that White can play as well are taken out, since a move there would be legal.
    const std::uint64_t blackOnly =
        mobilityBits(afterF5.opponentDiscs(), afterF5.moverDiscs()) & ~afterF5.legalMoves();
    ASSERT_NE(blackOnly, 0u);
    const Square s = bitSquare(std::countr_zero(blackOnly));
    EXPECT_EQ(replayMoves({toSquare(5, 4), s}).status, ReplayStatus::broken) << squareText(s);
}

TEST(Records, CleaningCountsBrokenMismatchedAndDuplicateGames) {
    std::string text;
    text += tagged("43-21", train_test::GAME_WITH_PASSES);
    text += tagged("43-21", transposed(train_test::GAME_WITH_PASSES));  // the same game turned
    text += tagged("64-0", train_test::WIPE_OUT_GAME);
    text += tagged("40-24", train_test::WIPE_OUT_GAME + std::string(""));  // wrong result
    std::string broken = train_test::GAME_WITH_PASSES;
    broken.replace(2 * 49, 2, "d4");
    text += tagged("43-21", broken);
    text += tagged("32-32", "f5f6e6f4");  // stops early: kept, unfinished

    std::vector<GameRecord> raw;
    parseTaggedGames(text, raw);
    ASSERT_EQ(raw.size(), 6u);
    EXPECT_EQ(raw[0].blackDiscs, 43);
    EXPECT_EQ(raw[0].whiteDiscs, 21);
    RecordStats stats;
    const std::vector<GameRecord> kept = cleanRecords(raw, stats);
    // Of the six games one is broken, one contradicts its result and one is the mirrored copy,
    // which leaves three. Two of these are finished; the third stops after four moves, so its
    // stated result is not held against it.
    EXPECT_EQ(stats.read, 6);
    EXPECT_EQ(stats.broken, 1);
    EXPECT_EQ(stats.resultMismatch, 1);
    EXPECT_EQ(stats.duplicates, 1);
    EXPECT_EQ(stats.kept, 3);
    EXPECT_EQ(stats.finished, 2);
    for (const GameRecord& g : kept) {
        EXPECT_EQ(g.moves.front(), toSquare(5, 4)) << "every game turned to start with f5";
        EXPECT_EQ(g.hash, movesHash(g.moves));
        EXPECT_EQ(g.validation, isValidationHash(g.hash));
    }
    EXPECT_TRUE(
        std::is_sorted(kept.begin(), kept.end(),
                       [](const GameRecord& a, const GameRecord& b) { return a.hash < b.hash; }));
}

TEST(Records, AResultThatNoGameCanHaveIsNoResult) {
    // Counts beyond the board, each or together (huge ones would overflow when summed).
    for (const char* result : {"2129191822-22222222", "65-0", "40-30", "-1-20"}) {
        std::vector<GameRecord> raw;
        parseTaggedGames(tagged(result, "f5f6e6f4"), raw);
        // The game itself is still read; only its result is dropped, with -1 for both sides.
        ASSERT_EQ(raw.size(), 1u) << result;
        EXPECT_EQ(raw[0].blackDiscs, -1) << result;
        EXPECT_EQ(raw[0].whiteDiscs, -1) << result;
    }
}

TEST(Records, TheSplitIsFixedByTheMovesAlone) {
    // Golden values: the split must not change between machines, runs or library versions.
    EXPECT_EQ(movesHash(moves("f5d6c3d3c4")), GOLDEN_HASH);
    EXPECT_EQ(movesHash(moves(train_test::WIPE_OUT_GAME)), GOLDEN_WIPE_OUT_HASH);
    int validation = 0;
    std::vector<Square> line;
    for (int i = 0; i < 2000; ++i) {
        // The first two squares differ for each i, so no line repeats: 61 gives 12, 12 and 35. The
        // lines need not be legal games, as the hash takes just the square codes.
        line = {Square(i % 60 + 11), Square(i / 60 + 11), Square(i % 7 + 30)};
        validation += isValidationHash(movesHash(line));
    }
    // A tenth of 2000 is 200, and the limits leave 80 on either side.
    EXPECT_GT(validation, 120) << "about one line in ten";
    EXPECT_LT(validation, 280);
}

TEST(Records, GamesFileKeepsEveryGameExactly) {
    std::vector<GameRecord> raw;
    // The second game has no usable result and is unfinished, so the file must also keep the
    // values that stand for a missing result.
    parseTaggedGames(tagged("43-21", train_test::GAME_WITH_PASSES) + tagged("?", "f5f6e6f4"), raw);
    RecordStats stats;
    const auto games = cleanRecords(raw, stats);
    const std::string path =
        (std::filesystem::temp_directory_path() / "train-games-test.txt").string();
    // A header of more than one line must not be taken for games when the file is read.
    ASSERT_TRUE(writeGamesFile(path, games, "test header\nsecond line"));
    std::vector<GameRecord> back;
    ASSERT_EQ(readGamesFile(path, back), "");
    // Removed before the comparisons, so that a failing one leaves no file behind.
    std::remove(path.c_str());
    ASSERT_EQ(back.size(), games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(back[i].moves, games[i].moves);
        EXPECT_EQ(back[i].hash, games[i].hash);
        EXPECT_EQ(back[i].validation, games[i].validation);
        EXPECT_EQ(back[i].blackDiscs, games[i].blackDiscs);
        EXPECT_EQ(back[i].whiteDiscs, games[i].whiteDiscs);
    }
    GameRecord g;
    // A line holds a hash of 16 hex digits, a letter for the split, the result and the moves. Here
    // the hash is too short; the next two lines have an unknown letter and a square off the board.
    EXPECT_FALSE(parseGamesFileLine("0123 T 1-2 f5", g));
    EXPECT_FALSE(parseGamesFileLine("0123456789abcdef X 1-2 f5", g));
    EXPECT_FALSE(parseGamesFileLine("0123456789abcdef T 1-2 f5z9", g));
    // Sixteen characters that are not all hex digits: refused, not thrown.
    EXPECT_FALSE(parseGamesFileLine("0123456789abcdeg T 1-2 f5", g));
    // Number conversions of the standard library accept a leading sign, so the length and a
    // successful conversion would not be enough to refuse this one.
    EXPECT_FALSE(parseGamesFileLine("+123456789abcdef T 1-2 f5", g));
    EXPECT_FALSE(parseGamesFileLine("zzzzzzzzzzzzzzzz T 1-2 f5", g));
}

}  // namespace
