// Endings played out by the top levels against themselves, one game session each as in the
// app, from positions of tournament games held out of training: how many moves near the end
// score worse than the best move (by plain minimax), and what the endings cost.
//
//   endings_bench [RECORDS] [--games N] [--empties E] [--check C] [--levels L,L,...]
//   (RECORDS: a yearly archive, WTH_YYYY.pgn or WTH_YYYY.wtb; defaults: the 2025 archive of the
//   records folder $REVERSI_RECORDS, 40 games, 20 empties, every move at 6 or fewer empties
//   checked, levels 93, 99 and 100)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// The defaults hold for options left out. records stays empty when the folder variable is unset
// and no file is named, and main then stops with the message about records.
struct Settings {
    std::string records = bench::defaultRecordsFile();
    int games = 40;
    int startEmpties = 20;
    int checkEmpties = 6;
    std::vector<int> levels = {93, 99, 100};
};

// Squares left empty go to the winner: 40 own discs against 20 with 4 empty give 40 - 20 + 4 = 24,
// and the loser's view gives -24. Equal counts score 0 however many squares are empty.
int finalMargin(Color side) {
    const int own = board.countDiscs(side), opp = board.countDiscs(opponent(side));
    const int rest = BOARD_SQUARES - own - opp;
    return own > opp ? own - opp + rest : own < opp ? own - opp - rest : 0;
}

// Exact margin for side with best play by both, found by trying every line to the end without
// pruning. Each score is negated on the way up, as a child is valued for the opponent. passed says
// that the opponent has just had no move. Every move made is unmade, so the caller gets its
// position back.
int minimax(Color side, bool passed) {
    board.generateMoves(side);
    const int ply = board.ply;
    const int n = board.moveListLength[ply];
    // A first missing move hands the turn over on the same position; a second in a row ends the
    // game and the discs are counted.
    if (n == 0) return passed ? finalMargin(side) : -minimax(opponent(side), true);
    Square moves[BOARD_SQUARES];
    // The loop runs over a copy because the recursion generates moves into the board's own lists.
    std::copy_n(board.moveList[ply], n, moves);
    // One below the worst possible margin, -BOARD_SQUARES, so the first move tried always replaces
    // it.
    int best = -BOARD_SQUARES - 1;
    for (int i = 0; i < n; ++i) {
        board.makeMoveNoHash(side, moves[i]);
        best = std::max(best, -minimax(opponent(side), false));
        board.unmakeMoveNoHash(side, moves[i]);
    }
    return best;
}

// Sums over the games of one level. The times cover every move the engine chose, the other three
// counts only the checked ones.
struct Tally {
    int checked = 0, worse = 0, lostDiscs = 0;
    double seconds = 0, slowest = 0;
};

// Plays on from the position replayTo left in the engine, the same level on both sides. Near the
// end every legal move is valued before playCom runs, since playCom changes the board.
void playOut(Engine& engine, int level, int checkEmpties, Tally& tally) {
    engine.setLevel(BLACK, level);
    engine.setLevel(WHITE, level);
    while (!engine.isGameOver()) {
        const Color c = engine.turnColor;
        // A pass is neither timed nor counted as a move.
        if (!engine.isCanPlay(c)) {
            engine.pass();
            continue;
        }
        const bool check = bench::emptiesOnBoard() <= checkEmpties;
        std::vector<std::pair<Square, int>> values;
        if (check) {
            board.generateMoves(c);
            const int ply = board.ply;
            const std::vector<Square> moves(board.moveList[ply],
                                            board.moveList[ply] + board.moveListLength[ply]);
            for (Square m : moves) {
                board.makeMoveNoHash(c, m);
                values.emplace_back(m, -minimax(opponent(c), false));
                board.unmakeMoveNoHash(c, m);
            }
        }
        // The clock starts after the minimax check, so the seconds hold the engine's own thinking
        // only.
        const auto start = Clock::now();
        const Square move = engine.playCom();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        tally.seconds += seconds;
        tally.slowest = std::max(tally.slowest, seconds);
        if (!check) continue;
        int best = -BOARD_SQUARES - 1, played = best;
        for (const auto& [m, v] : values) {
            best = std::max(best, v);
            if (m == move) played = v;
        }
        ++tally.checked;
        // Another move of equal value is not counted as worse. With values 6, 2 and -4, playing
        // the 2 adds one worse move and 6 - 2 = 4 lost discs.
        if (played < best) {
            ++tally.worse;
            tally.lostDiscs += best - played;
        }
    }
}

// An argument that does not start with two dashes is the records file, the last one winning. An
// unknown option, or one without its value, fails.
bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--games" && hasValue) {
            s.games = std::atoi(argv[++i]);
        } else if (a == "--empties" && hasValue) {
            s.startEmpties = std::atoi(argv[++i]);
        } else if (a == "--check" && hasValue) {
            s.checkEmpties = std::atoi(argv[++i]);
        } else if (a == "--levels" && hasValue) {
            s.levels.clear();
            std::istringstream in(argv[++i]);
            for (std::string t; std::getline(in, t, ',');) s.levels.push_back(std::atoi(t.c_str()));
        } else if (a.rfind("--", 0) != 0) {
            s.records = a;
        } else {
            return false;
        }
    }
    // atoi turns a word into 0, which the test on games refuses. The cap on checkEmpties bounds
    // the unpruned minimax, whose cost climbs steeply with each further empty square.
    return s.games > 0 && s.startEmpties > 0 && s.startEmpties < 60 && s.checkEmpties >= 0 &&
           s.checkEmpties <= 12 && !s.levels.empty();
}

}  // namespace

// Returns 2 for bad arguments and 1 when the records or the evaluation data cannot be had.
int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: endings_bench [RECORDS.pgn|.wtb] [--games N] [--empties E] "
                     "[--check C (0..12)] [--levels L,L,...]\n");
        return 2;
    }
    if (settings.records.empty()) {
        bench::sayNoRecords("endings_bench");
        return 1;
    }
    const auto records = bench::readGames(settings.records);
    if (!records) return 1;
    Engine* started = bench::startEngine();
    if (!started) return 1;
    Engine& engine = *started;

    for (int level : settings.levels) {
        Tally tally;
        int games = 0;
        // Each level starts again at the first record. A game that ends before the wanted number
        // of empties is skipped without counting, so the printed number of games can be below the
        // one asked for.
        for (const train::GameRecord& record : *records) {
            if (games == settings.games) break;
            if (!record.validation ||
                !bench::replayTo(engine, record.moves, settings.startEmpties)) {
                continue;
            }
            ++games;
            playOut(engine, level, settings.checkEmpties, tally);
        }
        std::printf(
            "endings level=%d games=%d from_empties=%d checked_moves=%d worse_moves=%d "
            "discs_lost=%d seconds=%.2f slowest_move=%.3f\n",
            level, games, settings.startEmpties, tally.checked, tally.worse, tally.lostDiscs,
            tally.seconds, tally.slowest);
        // Each level can run long; flushing shows its line before the next one starts, even
        // through a pipe.
        std::fflush(stdout);
    }
    return 0;
}
