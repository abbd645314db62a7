#include "EngineCommands.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/RootSearch.h"
#include "ai/SearchState.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/Perft.h"
#include "engine/RandomSource.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_OPENING_PLIES = 8;
constexpr unsigned OPENING_SEED = 2026;
constexpr int PROGRESS_EVERY = 1;
constexpr int CENTRE_CELLS[] = {27, 28, 35, 36};  // d4, e4, d5, e5 as cells a1..h8

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string resourcesDir() {
    const char* env = std::getenv("REVERSI_RESOURCES");
    return env ? env : REVERSI_RESOURCES_DIR;
}

}  // namespace

// The engine as the game creates it, with the shipped data.
Engine* startEngine() {
    setAssetReader(directoryReader(resourcesDir()));
    Engine* engine = Engine::getInstance();
    if (computerPlayerStatus() != DataStatus::READY) {
        std::fprintf(stderr, "error: evaluation data in %s: %s\n", resourcesDir().c_str(),
                     describeStatus(computerPlayerStatus()));
        std::exit(1);
    }
    return engine;
}

namespace {

// The engine seeds its random source from the clock; the hash keys drawn from it decide which
// table entries collide, and with them the node counts. Figures meant to repeat use one seed.
Engine* startMeasuringEngine() {
    Engine* engine = startEngine();
    seedRandom(FIXED_SEED);
    return engine;
}

std::optional<std::string> option(const Arguments& args, const std::string& name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) return args[i + 1];
    }
    return std::nullopt;
}

bool flag(const Arguments& args, const std::string& name) {
    return std::find(args.begin(), args.end(), name) != args.end();
}

int intOption(const Arguments& args, const std::string& name, int fallback) {
    const auto v = option(args, name);
    return v ? std::atoi(v->c_str()) : fallback;
}

std::string squareName(Square s) {
    if (s == NO_MOVE) return "pass";
    return {static_cast<char>('a' + squareColumn(s)), static_cast<char>('1' + squareRow(s))};
}

Square parseSquare(const std::string& t) {
    if (t.size() != 2) return NO_MOVE;
    const int x = std::tolower(t[0]) - 'a', y = t[1] - '1';
    if (x < 0 || x > 7 || y < 0 || y > 7) return NO_MOVE;
    return toSquare(x, y);
}

struct Position {
    Color cells[64];
    Color side;
};

// 64 cells of X, O and - followed by X or O, with or without a space between; the four
// centre cells filled.
std::optional<Position> parsePosition(const std::string& text) {
    std::string compact;
    for (char ch : text) {
        if (ch != ' ' && ch != '\t') compact += ch;
    }
    if (compact.size() != 65) return std::nullopt;
    Position p{};
    for (int i = 0; i < 64; ++i) {
        const char ch = compact[i];
        if (ch == 'X' || ch == 'x' || ch == '*')
            p.cells[i] = BLACK;
        else if (ch == 'O' || ch == 'o')
            p.cells[i] = WHITE;
        else if (ch == '-' || ch == '.')
            p.cells[i] = EMPTY;
        else
            return std::nullopt;
    }
    const char side = compact[64];
    if (side != 'X' && side != 'O') return std::nullopt;
    p.side = side == 'X' ? BLACK : WHITE;
    // Every game keeps its centre filled; the engine's per-ply tables count on at least the
    // four discs of the start (ply = discs - 4), so nothing else reaches the board.
    for (int centre : CENTRE_CELLS) {
        if (p.cells[centre] == EMPTY) return std::nullopt;
    }
    return p;
}

std::string variationText() {
    std::string text;
    for (int i = 0; i < searchState.variationLength[0]; ++i) {
        if (i) text += ',';
        text += squareName(searchState.variation[0][i]);
    }
    return text.empty() ? "-" : text;
}

int empties() {
    return 64 - countDiscs(BLACK) - countDiscs(WHITE);
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct SuiteEntry {
    Position position;
    int bestScore;
    std::vector<Square> bestMoves;
};

std::vector<SuiteEntry> readSuite(const std::string& path, bool& ok) {
    std::vector<SuiteEntry> suite;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 66) continue;
        const auto position = parsePosition(line.substr(0, 66));
        if (!position) continue;
        SuiteEntry e{*position, 0, {}};
        std::istringstream rest(line.substr(67));
        bool first = true;
        for (std::string item; std::getline(rest, item, ';');) {
            const auto colon = item.find(':');
            if (colon == std::string::npos) continue;
            std::string name = item.substr(0, colon);
            name.erase(0, name.find_first_not_of(' '));
            const int score = std::atoi(item.c_str() + colon + 1);
            if (first) e.bestScore = score;
            if (score == e.bestScore) e.bestMoves.push_back(parseSquare(name));
            first = false;
        }
        suite.push_back(e);
    }
    return suite;
}

struct Percentiles {
    double median, p95, max;
};

Percentiles percentiles(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
    };
    return {at(0.5), at(0.95), v.back()};
}

}  // namespace

int solveCommand(const Arguments& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: reversi-engine solve FILE.obf [--wld] [--first N]\n");
        return 2;
    }
    bool readable = false;
    const std::vector<SuiteEntry> suite = readSuite(args[0], readable);
    if (!readable) {
        std::fprintf(stderr, "error: cannot read %s\n", args[0].c_str());
        return 1;
    }
    const bool wld = flag(args, "--wld");
    const int first = intOption(args, "--first", static_cast<int>(suite.size()));
    Engine* engine = startMeasuringEngine();
    int correct = 0, count = 0;
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0;
    for (const SuiteEntry& e : suite) {
        if (count >= first) break;
        ++count;
        engine->setPosition(e.position.cells, e.position.side);
        searchState.nodes = 0;
        const auto start = Clock::now();
        const Square move = solveEndgame(e.position.side, wld);
        const double seconds = secondsSince(start);
        const int score = searchState.report.score / 128;
        const bool moveOk =
            std::find(e.bestMoves.begin(), e.bestMoves.end(), move) != e.bestMoves.end();
        const bool ok = wld ? (score > 0) == (e.bestScore > 0) && (score < 0) == (e.bestScore < 0)
                            : score == e.bestScore && moveOk;
        correct += ok;
        totalNodes += searchState.nodes;
        totalSeconds += seconds;
        std::printf(
            "position index=%d empties=%d move=%s score=%+d expected=%+d ok=%s nodes=%llu "
            "seconds=%.3f\n",
            count, empties(), squareName(move).c_str(), score, e.bestScore, ok ? "yes" : "no",
            static_cast<unsigned long long>(searchState.nodes), seconds);
        std::fflush(stdout);
    }
    std::printf("total positions=%d correct=%d nodes=%llu seconds=%.3f nps=%.0f\n", count, correct,
                static_cast<unsigned long long>(totalNodes), totalSeconds,
                totalSeconds > 0 ? totalNodes / totalSeconds : 0.0);
    return correct == count ? 0 : 1;
}

namespace {

int reportMove(Square move, double seconds) {
    const SearchReport& r = searchState.lastReport;
    std::printf("move=%s score=%d depth=%d nodes=%llu seconds=%.3f pv=%s type=%d book=%d\n",
                squareName(move).c_str(), r.score, r.depth,
                static_cast<unsigned long long>(searchState.nodes), seconds,
                variationText().c_str(), r.type, r.fromBook);
    return 0;
}

std::optional<Position> positionArgument(const Arguments& args) {
    // The position may come as one argument or as the board and the side apart (a board
    // may itself begin with "--", so options are not told apart by their dashes).
    if (args.empty()) return std::nullopt;
    std::string text = args[0];
    if (args.size() > 1 && (args[1] == "X" || args[1] == "O")) text += args[1];
    return parsePosition(text);
}

}  // namespace

int searchCommand(const Arguments& args) {
    const auto position = positionArgument(args);
    const int depth = intOption(args, "--depth", 0);
    if (!position || depth < 1 || depth > 60) {
        std::fprintf(stderr, "usage: reversi-engine search POSITION --depth D (1..60)\n");
        return 2;
    }
    Engine* engine = startEngine();
    engine->setPosition(position->cells, position->side);
    setNoise(false);  // the same position always gives the same answer
    const auto start = Clock::now();
    const Square move = computeMove(position->side, true, false, depth, 0, 0, nullptr);
    return reportMove(move, secondsSince(start));
}

int moveCommand(const Arguments& args) {
    const auto position = positionArgument(args);
    const int level = intOption(args, "--level", -1);
    if (!position || level < 0 || level > 100) {
        std::fprintf(stderr, "usage: reversi-engine move POSITION --level L (0..100)\n");
        return 2;
    }
    Engine* engine = startEngine();
    engine->setPosition(position->cells, position->side);
    if (!engine->isCanPlay(position->side)) {
        std::printf("move=pass score=0 depth=0 nodes=0 seconds=0 pv=-\n");
        return 0;
    }
    engine->userColor = opponent(position->side);
    engine->setLevel(position->side, level);
    searchState.nodes = 0;
    const auto start = Clock::now();
    const Square move = engine->playCom();
    return reportMove(move, secondsSince(start));
}

namespace {

using Opening = std::vector<Square>;

// Random legal openings from a fixed seed, different from each other.
std::vector<Opening> randomOpenings(int count, int plies) {
    std::mt19937 rng(OPENING_SEED);
    std::vector<Opening> openings;
    Engine* engine = Engine::getInstance();
    while (static_cast<int>(openings.size()) < count) {
        engine->newGame();
        Opening line;
        for (int i = 0; i < plies && !engine->isGameOver(); ++i) {
            const Color c = engine->turnColor;
            if (!engine->isCanPlay(c)) {
                engine->pass();
                continue;
            }
            generateMoves(c);
            const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
            line.push_back(s);
            engine->playUser(squareColumn(s), squareRow(s));
        }
        if (std::find(openings.begin(), openings.end(), line) == openings.end()) {
            openings.push_back(line);
        }
    }
    return openings;
}

std::vector<Opening> readOpenings(const std::string& path, bool& ok) {
    std::vector<Opening> openings;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    for (std::string line; std::getline(in, line);) {
        Opening o;
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            const Square s = parseSquare(line.substr(i, 2));
            if (s == NO_MOVE) break;
            o.push_back(s);
        }
        if (!o.empty()) openings.push_back(o);
    }
    return openings;
}

// Plays the opening's moves for whichever side may play them.
bool replayOpening(Engine* engine, const Opening& opening) {
    for (Square s : opening) {
        if (!engine->isCanPlay(engine->turnColor)) engine->pass();
        if (!engine->isCanFlip(s)) return false;
        engine->playUser(squareColumn(s), squareRow(s));
    }
    return true;
}

}  // namespace

int matchCommand(const Arguments& args) {
    const int levelA = intOption(args, "--black", -1), levelB = intOption(args, "--white", -1);
    const int games = intOption(args, "--games", 2);
    if (levelA < 0 || levelA > 100 || levelB < 0 || levelB > 100 || games < 1) {
        std::fprintf(stderr,
                     "usage: reversi-engine match --black L --white L --games N "
                     "[--openings FILE]\n");
        return 2;
    }
    Engine* engine = startEngine();
    std::vector<Opening> openings;
    if (const auto file = option(args, "--openings")) {
        bool ok = false;
        openings = readOpenings(*file, ok);
        if (!ok || openings.empty()) {
            std::fprintf(stderr, "error: no openings in %s\n", file->c_str());
            return 1;
        }
    } else {
        openings = randomOpenings((games + 1) / 2, DEFAULT_OPENING_PLIES);
    }

    int winsA = 0, winsB = 0, draws = 0;
    double marginA = 0;
    std::vector<double> timesA, timesB;
    for (int g = 0; g < games; ++g) {
        const Opening& opening = openings[(g / 2) % openings.size()];
        const bool aIsBlack = g % 2 == 0;
        engine->newGame();
        engine->userColor = aIsBlack ? WHITE : BLACK;  // undo is never used here
        engine->setLevel(BLACK, aIsBlack ? levelA : levelB);
        engine->setLevel(WHITE, aIsBlack ? levelB : levelA);
        if (!replayOpening(engine, opening)) {
            std::fprintf(stderr, "error: opening %d is not legal\n", g / 2 + 1);
            return 1;
        }
        while (!engine->isGameOver()) {
            const Color c = engine->turnColor;
            if (!engine->isCanPlay(c)) {
                engine->pass();
                continue;
            }
            const auto start = Clock::now();
            engine->playCom();
            const bool isA = (c == BLACK) == aIsBlack;
            (isA ? timesA : timesB).push_back(secondsSince(start));
        }
        const Color colorA = aIsBlack ? BLACK : WHITE;
        const int a = engine->getDiskCount(colorA), b = engine->getDiskCount(opponent(colorA));
        winsA += a > b;
        winsB += a < b;
        draws += a == b;
        marginA += a - b;
        if ((g + 1) % PROGRESS_EVERY == 0) {
            std::fprintf(stderr, "game %d/%d: level %d %s %d-%d\n", g + 1, games, levelA,
                         aIsBlack ? "(black)" : "(white)", a, b);
        }
    }
    std::printf("result games=%d wins_a=%d draws=%d wins_b=%d points_a=%.3f margin_a=%.2f\n", games,
                winsA, draws, winsB, (winsA + 0.5 * draws) / games, marginA / games);
    const Percentiles pa = percentiles(timesA), pb = percentiles(timesB);
    std::printf("move_time level=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n", levelA,
                timesA.size(), pa.median, pa.p95, pa.max);
    std::printf("move_time level=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n", levelB,
                timesB.size(), pb.median, pb.p95, pb.max);
    std::printf("memory peak_rss_kb=%ld\n", peakResidentKb());
    return 0;
}

int perftCommand(const Arguments& args) {
    const int depth = args.empty() ? 0 : std::atoi(args[0].c_str());
    if (depth < 1 || depth > 20) {
        std::fprintf(stderr, "usage: reversi-engine perft D (1..20)\n");
        return 2;
    }
    Engine::getInstance()->newGame();
    for (const auto& [name, perft] :
         {std::pair{"mailbox", &perftMailbox}, std::pair{"bitboard", &perftBitboard}}) {
        const auto start = Clock::now();
        const unsigned long long leaves = perft(depth, BLACK);
        const double seconds = secondsSince(start);
        std::printf("perft generator=%s depth=%d leaves=%llu seconds=%.3f nps=%.0f\n", name, depth,
                    leaves, seconds, leaves / seconds);
    }
    return 0;
}

int benchCommand(const Arguments& args) {
    (void)args;
    // A fixed mid-game position set: random openings played out by level 60.
    Engine* engine = startMeasuringEngine();
    constexpr int POSITIONS = 20;
    constexpr int DEPTHS[] = {8, 10, 12};
    std::vector<Position> positions;
    std::mt19937 rng(OPENING_SEED);
    while (static_cast<int>(positions.size()) < POSITIONS) {
        engine->newGame();
        const int plies = 16 + static_cast<int>(rng() % 16);
        while (!engine->isGameOver() && board.ply < plies) {
            const Color c = engine->turnColor;
            if (!engine->isCanPlay(c)) {
                engine->pass();
                continue;
            }
            generateMoves(c);
            const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
            engine->playUser(squareColumn(s), squareRow(s));
        }
        if (engine->isGameOver() || !engine->isCanPlay(engine->turnColor)) continue;
        Position p{};
        for (int i = 0; i < 64; ++i) p.cells[i] = board.cells[toSquare(i % 8, i / 8)];
        p.side = engine->turnColor;
        positions.push_back(p);
    }
    setNoise(false);  // figures that repeat from run to run
    for (int depth : DEPTHS) {
        std::uint64_t nodes = 0;
        double seconds = 0;
        for (const Position& p : positions) {
            engine->setPosition(p.cells, p.side);
            const auto start = Clock::now();
            computeMove(p.side, true, false, depth, 0, 0, nullptr);
            seconds += secondsSince(start);
            nodes += searchState.nodes;
        }
        std::printf("bench midgame depth=%d positions=%d nodes=%llu seconds=%.3f nps=%.0f\n", depth,
                    POSITIONS, static_cast<unsigned long long>(nodes), seconds, nodes / seconds);
        std::fflush(stdout);
    }
    return 0;
}
