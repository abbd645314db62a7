// Move generation speed: leaves of the game tree from the start position, through the
// mailbox board and through bitboards. Usage: bench_perft [depth] (default 10).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/Board.h"
#include "engine/Perft.h"
#include "engine/RandomSource.h"

namespace {

constexpr int DEFAULT_DEPTH = 10;
// Known leaf counts from the start position (a pass counts as a move), depths 1..11.
constexpr unsigned long long KNOWN_LEAVES[] = {4,     12,     56,      244,      1396,     8200,
                                               55092, 390216, 3005288, 24571284, 212258800};
constexpr int KNOWN_DEPTHS = sizeof KNOWN_LEAVES / sizeof KNOWN_LEAVES[0];

template <typename Perft>
bool measure(const char* name, int depth, Perft perft) {
    board.resetBoard();
    const auto start = std::chrono::steady_clock::now();
    const unsigned long long leaves = perft(depth, BLACK);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool known = depth <= KNOWN_DEPTHS;
    const bool right = !known || leaves == KNOWN_LEAVES[depth - 1];
    std::printf("%-8s depth %2d  leaves %12llu  %s  seconds %8.3f  leaves/s %12.0f\n", name, depth,
                leaves,
                !known  ? "(unchecked)"
                : right ? "(right)"
                        : "(WRONG)",
                seconds, leaves / seconds);
    return right;
}

}  // namespace

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : DEFAULT_DEPTH;
    if (depth < 1 || depth > 60) {
        std::fprintf(stderr, "usage: %s [depth 1..60]\n", argv[0]);
        return 2;
    }
    RandomSource random;
    random.seed(1);
    board.generateHashKeys(random);
    const bool mailboxRight = measure("mailbox", depth, perftMailbox);
    const bool bitboardRight = measure("bitboard", depth, perftBitboard);
    return mailboxRight && bitboardRight ? 0 : 1;
}
