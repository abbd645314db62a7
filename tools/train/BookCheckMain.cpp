// train-book-check: every move of the book's lines measured by our own search against the
// best move of its position.
//
//   train-book-check search --plain FILE [--done FILE]... [--depth D] [--shard K/N] [--data DIR]
//       positions of the lines (book-lines --plain) not yet in the --done files, the K-th of
//       every N: each move of the position ranked by the engine at depth D (10); one line per
//       book move: "check <moves up to and with it> loss=<discs behind the best> best=<square>"
//   train-book-check exclude --plain FILE --done FILE... --margin M --out FILE [--keep FILE]
//       the moves that lose more than M discs as book-lines --exclude lines, never one of the
//       --keep lines' moves; prints how many moves of the lines are unchecked or excluded
#include <bit>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "EngineSession.h"
#include "InputFile.h"
#include "MoveListText.h"
#include "Options.h"
#include "ai/RootSearch.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/GamePosition.h"

namespace {

using namespace train;

constexpr int DEFAULT_DEPTH = 10;

// The lines of a --plain file; `ok` false, with the reason said, when it cannot be read.
std::vector<std::vector<Square>> readPlain(const std::string& path, bool& ok) {
    std::vector<std::vector<Square>> lines;
    ok = false;
    if (path.empty()) return lines;
    InputFile in(path);
    ok = static_cast<bool>(in);
    if (!ok) std::fprintf(stderr, "error: %s\n", in.error().c_str());
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        std::string moves;
        std::vector<Square> line;
        if (words >> moves && parseMovesText(moves, line) && !line.empty()) lines.push_back(line);
    }
    return lines;
}

// Every book move once: the moves before it and the move, as text.
std::vector<std::string> bookMoves(const std::vector<std::vector<Square>>& lines) {
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string text;
        for (Square s : line) {
            text += squareText(s);
            if (seen.insert(text).second) out.push_back(text);
        }
    }
    return out;
}

// loss by book move, from the files of earlier searches; `ok` false, with the reason said, when
// one cannot be read.
std::map<std::string, double> readDone(const std::vector<std::string>& paths, bool& ok) {
    std::map<std::string, double> done;
    ok = true;
    for (const std::string& p : paths) {
        InputFile in(p);
        if (!in) {
            std::fprintf(stderr, "error: %s\n", in.error().c_str());
            ok = false;
        }
        for (std::string text; std::getline(in, text);) {
            char moves[256];
            double loss = 0;
            if (std::sscanf(text.c_str(), "check %255s loss=%lf", moves, &loss) == 2)
                done[moves] = loss;
        }
    }
    return done;
}

int searchCommand(const Options& o) {
    bool ok = false;
    const auto lines = readPlain(o.text("--plain"), ok);
    int shard = 0, shards = 1;
    if (!o.text("--shard").empty() &&
        std::sscanf(o.text("--shard").c_str(), "%d/%d", &shard, &shards) != 2)
        ok = false;
    const int depth = o.number("--depth", DEFAULT_DEPTH);
    if (!ok || shards < 1 || shard < 0 || shard >= shards || depth < 2 || !o.ok()) {
        std::fprintf(stderr,
                     "usage: train-book-check search --plain FILE [--done FILE]... [--depth D] "
                     "[--shard K/N]\n");
        return 2;
    }
    bool doneOk = false;
    const auto done = readDone(o.all("--done"), doneOk);
    if (!doneOk) return 1;
    startEngine(o.text("--data", REVERSI_RESOURCES_DIR));
    int index = 0;
    for (const std::string& text : bookMoves(lines)) {
        if (done.count(text) || index++ % shards != shard) continue;
        std::vector<Square> moves;
        parseMovesText(text, moves);
        const Square bookMove = moves.back();
        moves.pop_back();
        GamePosition p = GamePosition::start();
        for (Square s : moves) p.playResolvingPass(s);
        if (!p.canMove()) p.pass();
        setEnginePosition(p);
        double loss = 0;
        Square best = bookMove;
        if (std::popcount(p.legalMoves()) > 1) {
            best = rankMoves(gameSearchContext(), board, p.side(), depth, 0, 0);
            int bestScore = 0, bookScore = 0;
            bool found = false;
            for (int i = 0; i < candidateCount(gameSearchContext()); ++i) {
                const Candidate c = getCandidate(gameSearchContext(), i);
                if (i == 0) bestScore = c.report.score, best = c.move;
                if (c.move == bookMove) bookScore = c.report.score, found = true;
            }
            if (!found) {
                std::fprintf(stderr, "error: %s is not a legal move there\n", text.c_str());
                return 1;
            }
            loss = (bestScore - bookScore) / 128.0;
        }
        std::printf("check %s loss=%.2f best=%s\n", text.c_str(), loss, squareText(best).c_str());
        std::fflush(stdout);
    }
    return 0;
}

int excludeCommand(const Options& o) {
    bool ok = false;
    const auto lines = readPlain(o.text("--plain"), ok);
    bool doneOk = false;
    const auto done = readDone(o.all("--done"), doneOk);
    if (!doneOk) return 1;
    const double margin = o.real("--margin", 2.0);
    const std::string out = o.text("--out");
    if (!ok || out.empty() || !o.ok()) {
        std::fprintf(
            stderr,
            "usage: train-book-check exclude --plain FILE --done FILE... --margin M --out FILE\n");
        return 2;
    }
    std::set<std::string> kept;
    if (!o.text("--keep").empty()) {
        bool keepOk = false;
        for (const std::string& m : bookMoves(readPlain(o.text("--keep"), keepOk))) kept.insert(m);
        if (!keepOk) return 1;
    }
    // Every excluded move known so far, not only those of these lines: a later table must
    // not bring one back.
    int unchecked = 0, excludedInLines = 0, fixedOverMargin = 0;
    std::set<std::string> inLines;
    for (const std::string& m : bookMoves(lines)) {
        inLines.insert(m);
        const auto it = done.find(m);
        if (it == done.end()) {
            ++unchecked;
        } else if (it->second > margin) {
            kept.count(m) ? ++fixedOverMargin : ++excludedInLines;
        }
    }
    std::ofstream file(out);
    file << "# moves losing more than " << margin
         << " discs at the book check's depth (train-book-check)\n";
    int excluded = 0;
    double worstKept = 0;
    for (const auto& [m, loss] : done) {
        if (loss > margin && !kept.count(m)) {
            file << m << '\n';
            ++excluded;
        }
        if (inLines.count(m) && (loss <= margin || kept.count(m)))
            worstKept = std::max(worstKept, loss);
    }
    if (!file) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf(
        "book moves=%zu unchecked=%d over_margin=%d fixed_over_margin=%d excluded_total=%d "
        "largest_loss_kept=%.2f\n",
        inLines.size(), unchecked, excludedInLines, fixedOverMargin, excluded, worstKept);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const Options options(argc - 1, argv + 1);
    if (mode == "search") return searchCommand(options);
    if (mode == "exclude") return excludeCommand(options);
    std::fprintf(stderr, "usage: train-book-check search|exclude ...\n");
    return 2;
}
