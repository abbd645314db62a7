#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "BookTestSupport.h"

namespace {

constexpr int SHUFFLE_DRAWS = 7;

// The order in which the next lookup will try the symmetries, from a copy of the random
// source (0 as it stands, 1 rows reversed, 2 columns as rows, 3 columns as rows reversed,
// 4..7 those mirrored left to right).
std::array<int, SYMMETRY_COUNT> nextSymmetryOrder(RandomSource& source) {
    std::array<int, SYMMETRY_COUNT> order;
    std::iota(order.begin(), order.end(), 0);
    for (int k = 0; k < SHUFFLE_DRAWS; ++k)
        std::swap(order[k], order[k + source.next() % (SYMMETRY_COUNT - k)]);
    return order;
}

// The square the next lookup must draw from these totals, weighted, squares in a1..h8 order.
Square nextWeightedDraw(const RandomSource& current, std::map<Square, int> totals) {
    RandomSource source = current;
    nextSymmetryOrder(source);
    const int sum = std::accumulate(totals.begin(), totals.end(), 0,
                                    [](int n, const auto& t) { return n + t.second; });
    int draw = static_cast<int>(source.next() % static_cast<std::uint32_t>(sum));
    for (const auto& [s, weight] : totals) {
        draw -= weight;
        if (draw < 0) return s;
    }
    return NO_MOVE;
}

std::uint32_t reversed(std::uint32_t x) {
    std::uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) r |= ((x >> bit) & 1u) << (31 - bit);
    return r;
}

const std::vector<BookLine> ONE_LINE = {line(0, 50, "f5 d6 c3 d3 c4")};

}  // namespace

TEST_F(BookTest, StartPositionSpreadsOverTheFourFirstMoves) {
    ASSERT_TRUE(book.build(random));
    const Mailbox start = positionAfter("");
    constexpr int DRAWS = 4000;
    std::map<Square, int> seen;
    for (int i = 0; i < DRAWS; ++i) ++seen[book.lookup(start.data(), BLACK, random)];
    ASSERT_EQ(seen.size(), 4u);
    for (const char* first : {"d3", "c4", "f5", "e6"}) {
        SCOPED_TRACE(first);
        EXPECT_GT(seen[square(first)], DRAWS * 22 / 100);
        EXPECT_LT(seen[square(first)], DRAWS * 28 / 100);
    }
}

// The initial position is its own image under four symmetries; the first of them in the
// shuffled order decides where the stored f5 lands.
TEST_F(BookTest, FirstMoveFollowsTheFirstMatchingSymmetryOfTheShuffle) {
    ASSERT_TRUE(book.build(random, ONE_LINE));
    const Mailbox start = positionAfter("");
    const std::map<int, Square> f5Under = {
        {0, square("f5")}, {2, square("e6")}, {5, square("c4")}, {7, square("d3")}};
    for (int draw = 0; draw < 64; ++draw) {
        RandomSource source = random;
        const auto order = nextSymmetryOrder(source);
        const int first =
            *std::find_if(order.begin(), order.end(), [&](int s) { return f5Under.count(s); });
        source.next();  // the weighted draw
        EXPECT_EQ(book.lookup(start.data(), BLACK, random), f5Under.at(first));
        EXPECT_EQ(random.next(), source.next()) << "a lookup draws eight values";
    }
}

TEST_F(BookTest, PositionsSeenThroughAnySymmetryGetTheMappedContinuation) {
    ASSERT_TRUE(book.build(random, ONE_LINE));
    const Mailbox stored = positionAfter("f5 d6 c3");
    for (int symmetry = 0; symmetry < SYMMETRY_COUNT; ++symmetry) {
        SCOPED_TRACE(symmetry);
        const Mailbox seenAs = transformed(stored, symmetry);
        for (int draw = 0; draw < 8; ++draw) {
            EXPECT_EQ(book.lookup(seenAs.data(), WHITE, random),
                      transformed(square("d3"), symmetry));
        }
    }
    EXPECT_EQ(book.lookup(positionAfter("f5 d6 c5").data(), WHITE, random), NO_MOVE);
}

TEST_F(BookTest, GamesOpeningWithEachFirstMoveReachTheStoredLine) {
    ASSERT_TRUE(book.build(random, ONE_LINE));
    const std::pair<const char*, const char*> cases[] = {
        {"f5 d6 c3", "d3"}, {"e6 f4 c3", "c4"},    {"d3 c5 f6", "f5"},
        {"c4 e3 f6", "e6"}, {"f5 d6 c3 d3", "c4"}, {"e6 f4 c3 c4", "d3"},
    };
    for (const auto& [moves, answer] : cases) {
        const Mailbox position = positionAfter(moves);
        const Color side = squares(moves).size() % 2 == 0 ? BLACK : WHITE;
        EXPECT_EQ(book.lookup(position.data(), side, random), square(answer)) << moves;
    }
}

// The colour asked for must be the one whose turn it is without passes: black when the
// disc count is even.
TEST_F(BookTest, WrongColourForTheDiscCountIsRefused) {
    ASSERT_TRUE(book.build(random));
    const std::pair<const char*, Color> toMove[] = {
        {"", BLACK}, {"f5", WHITE}, {"f5 d6", BLACK}, {"f5 f6 e6", WHITE}};
    for (const auto& [moves, side] : toMove) {
        SCOPED_TRACE(moves);
        const Mailbox position = positionAfter(moves);
        for (int draw = 0; draw < 8; ++draw) {
            const Square answer = book.lookup(position.data(), side, random);
            ASSERT_NE(answer, NO_MOVE);
            Color s;
            auto withAnswer = squares(moves);
            withAnswer.push_back(answer);
            EXPECT_TRUE(playFromStart(withAnswer, s));
            EXPECT_EQ(book.lookup(position.data(), opponent(side), random), NO_MOVE);
        }
    }
    board.resetBoard();
}

// White has no move after these 15 moves and black plays c6. The book must not offer a
// side the other side's move, whichever colour asks.
TEST_F(BookTest, LineThroughAPassAnswersOnlyBeforeIt) {
    constexpr const char* BEFORE_PASS = "f5 f6 e6 f4 g6 d6 g4 f7 e8 h6 h5 f8 h7 h3 g8";
    const std::vector<BookLine> lines = {line(0, 40, BEFORE_PASS), line(15, 40, "c6 c7 c4")};
    ASSERT_TRUE(book.build(random, lines));
    EXPECT_EQ(book.nodeCount(), 1 + 18);

    const std::string moves = BEFORE_PASS;
    EXPECT_EQ(book.lookup(positionAfter(moves.substr(0, moves.size() - 3)).data(), BLACK, random),
              square("g8"));
    for (const std::string& played : {moves, moves + " c6", moves + " c6 c7"}) {
        SCOPED_TRACE(played);
        const Mailbox position = positionAfter(played);
        EXPECT_EQ(book.lookup(position.data(), BLACK, random), NO_MOVE);
        EXPECT_EQ(book.lookup(position.data(), WHITE, random), NO_MOVE);
    }
}

TEST_F(BookTest, TwoMoveOrdersToOnePositionAddTheirContinuations) {
    // f5 f4 c3 c4 f3 g4 and f5 f4 f3 g4 c3 c4 reach the same position.
    const std::vector<BookLine> lines = {line(0, 40, "f5 f4 c3 c4 f3 g4 d3"),
                                         line(2, 70, "f3 g4 c3 c4 e3")};
    ASSERT_TRUE(book.build(random, lines));
    const Mailbox position = positionAfter("f5 f4 c3 c4 f3 g4");
    ASSERT_EQ(position, positionAfter("f5 f4 f3 g4 c3 c4"));
    std::set<Square> answers;
    for (int draw = 0; draw < 200; ++draw) {
        const Square expected = nextWeightedDraw(random, {{square("d3"), 40}, {square("e3"), 70}});
        const Square answer = book.lookup(position.data(), BLACK, random);
        EXPECT_EQ(answer, expected);
        answers.insert(answer);
    }
    EXPECT_EQ(answers, (std::set<Square>{square("d3"), square("e3")}));
}

// f5 d6 c3 ends one line and goes on in the next: its own weight and its continuation's
// both count for c3.
TEST_F(BookTest, LineEndingWhereTheNextGoesOnKeepsItsWeight) {
    const std::vector<BookLine> lines = {line(0, 40, "f5 d6 c3"), line(3, 70, "d3 c4"),
                                         line(2, 50, "c5")};
    ASSERT_TRUE(book.build(random, lines));
    const Mailbox position = positionAfter("f5 d6");
    for (int draw = 0; draw < 200; ++draw) {
        const Square expected = nextWeightedDraw(random, {{square("c3"), 110}, {square("c5"), 50}});
        EXPECT_EQ(book.lookup(position.data(), BLACK, random), expected);
    }
}

TEST_F(BookTest, MalformedTablesLeaveABookWithoutPositions) {
    const std::vector<std::vector<BookLine>> tables = {
        {line(1, 40, "f6 d3")},                     // shares more than the line before holds
        {line(0, 40, "f5 f6"), line(3, 40, "d3")},  // likewise
        {line(0, 40, "f5 a1")},                     // no side can play a1
        {line(0, 40, "f5 f5")},                     // occupied
        {line(0, 40, "f5 d6"), line(1, 40, "")},    // nothing new
        {line(0, -5, "f5 d6")},                     // negative weight
    };
    const Mailbox start = positionAfter("");
    for (const auto& table : tables) {
        EXPECT_FALSE(book.build(random, table));
        EXPECT_EQ(book.nodeCount(), 0);
        EXPECT_EQ(book.lookup(start.data(), BLACK, random), NO_MOVE);
    }
    EXPECT_TRUE(book.build(random, ONE_LINE));
    EXPECT_EQ(book.lookup(positionAfter("f5 d6 c3").data(), WHITE, random), square("d3"));
}

TEST_F(BookTest, BuildingAndLookingUpLeaveTheGameBoardAlone) {
    Color side;
    ASSERT_TRUE(playFromStart(squares("f5 d6 c3 d3 c4"), side));
    board.computeHash(side);
    const BoardState before = board;
    ASSERT_TRUE(book.build(random));
    const Mailbox elsewhere = positionAfter("");  // restores the board below
    std::memcpy(&board, &before, sizeof board);
    for (int draw = 0; draw < 16; ++draw) {
        book.lookup(board, side, random);
        book.lookup(board, opponent(side), random);
        book.lookup(elsewhere.data(), BLACK, random);
    }
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}

TEST_F(BookTest, MirroredPositionsHaveBitReversedKeys) {
    ASSERT_TRUE(book.build(random, ONE_LINE));
    for (const char* moves : {"", "f5", "f5 d6 c3 d3 c4", "e6 f4 c3 c4 d3"}) {
        SCOPED_TRACE(moves);
        const Mailbox position = positionAfter(moves);
        const BookKey key = book.key(position.data());
        const BookKey mirror = book.key(transformed(position, 1).data());
        EXPECT_EQ(mirror.k1, reversed(key.k1));
        EXPECT_EQ(mirror.k2, reversed(key.k2));
    }
}

TEST_F(BookTest, KeysTellTheImagesOfAPositionApart) {
    ASSERT_TRUE(book.build(random, ONE_LINE));
    const std::pair<const char*, std::size_t> cases[] = {{"", 2}, {"f5 d6 c3 d3 c4", 8}};
    for (const auto& [moves, distinct] : cases) {
        const Mailbox position = positionAfter(moves);
        std::set<std::pair<std::uint32_t, std::uint32_t>> keys;
        std::set<Mailbox> images;
        for (int s = 0; s < SYMMETRY_COUNT; ++s) {
            const Mailbox image = transformed(position, s);
            images.insert(image);
            const BookKey key = book.key(image.data());
            keys.insert({key.k1, key.k2});
        }
        EXPECT_EQ(images.size(), distinct) << moves;
        EXPECT_EQ(keys.size(), distinct) << moves;
    }
}
