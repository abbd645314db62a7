// book-lines: writes the opening book's line table from game records.
//
//   book-lines [--logbook FILE]... [--games FILE]... [--lines N] [--max-length N] [--exact]
//              [--exclude FILE] [--plain FILE] --out FILE
//
//   --logbook FILE   lines of moves written together ("c4e3f6..."), one a line, each leaving
//                    out its first move d3
//   --games FILE     games in the tagged text form: tag lines "[...]", then numbered moves;
//                    or a yearly file of the federation's binary form (WTH_YYYY.wtb, with
//                    WTHOR.JOU and WTHOR.TRN beside it)
//   --lines N        at most N lines in the table, the three fixed ones included (300)
//   --max-length N   records count up to their first N moves (20, at most 30)
//   --exact          exactly N lines: positions taken by count until their leaves make N
//   --exclude FILE   moves never to take: lines of square names from the start ("f5d6c3"),
//                    each forbidding its last move after the others; records stop before it
//   --plain FILE     the whole lines also as text, one a line: moves, a space, the weight
//   --out FILE       the table's source file
//
// The shipped table of 741 lines is made by the training pipeline (tools/train/run-pipeline,
// its book step), which drives this tool over the logbook and the tournament archives with
// --lines 741 --exact --max-length 24 and the moves its search check excluded. The first
// table, 299 lines from the logbook alone, came from:
//   build/tools/book/book-lines --logbook $REVERSI_RECORDS/logistello/logbook.gam
//       --out Classes/ai/BookLines.cpp
//
// Every record is replayed (a side passes only when it has no legal move) and turned so that
// it starts with f5. The positions reached by at least T records form a tree; its leaves
// become the lines, with T the smallest count that keeps the table within N lines, and
// weights growing with the logarithm of each leaf's count. The book's two first lines and
// its last are fixed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BookSelection.h"
#include "BookTable.h"
#include "OpeningRecords.h"
#include "OpeningTree.h"
#include "ai/BookLines.h"
#include "engine/Notation.h"

namespace {

constexpr Square LOGBOOK_FIRST_MOVE = 34;  // d3, left out of every logbook line
constexpr Square F5 = 56;
constexpr int DEFAULT_LINES = 300;
constexpr int DEFAULT_MAX_LENGTH = 20;
constexpr std::size_t LISTED_REJECTS = 20;  // rejected games named one a line, the rest counted

struct FixedLine {
    const char* moves;
    int weight;
};

constexpr FixedLine LEADING_LINES[] = {{"f5 f6 d3 g5 e6", 39}, {"f5 f6 d3 f4 e6", 34}};
constexpr FixedLine TRAILING_LINE = {"f5 f4 e3 d2 e2 f6 d3", 39};

struct Options {
    std::vector<std::string> logbooks;
    std::vector<std::string> games;
    int lines = DEFAULT_LINES;
    int maxLength = DEFAULT_MAX_LENGTH;
    bool exact = false;
    std::string exclude;
    std::string plain;
    std::string out;
};

int usage() {
    std::fprintf(stderr,
                 "usage: book-lines [--logbook FILE]... [--games FILE]... [--lines N] "
                 "[--max-length N] [--exact] [--exclude FILE] [--plain FILE] --out FILE\n");
    return 1;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--exact") {
            options.exact = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--logbook")
            options.logbooks.push_back(value);
        else if (flag == "--games")
            options.games.push_back(value);
        else if (flag == "--lines")
            options.lines = std::atoi(value.c_str());
        else if (flag == "--max-length")
            options.maxLength = std::atoi(value.c_str());
        else if (flag == "--out")
            options.out = value;
        else if (flag == "--exclude")
            options.exclude = value;
        else if (flag == "--plain")
            options.plain = value;
        else
            return false;
    }
    const int fixedLines = static_cast<int>(std::size(LEADING_LINES)) + 1;
    return !options.out.empty() && options.lines > fixedLines &&
           options.maxLength >= BOOK_MIN_LINE && options.maxLength <= BOOK_MAX_LINE &&
           (!options.logbooks.empty() || !options.games.empty());
}

MoveLine parseMoves(const char* text) {
    MoveLine moves;
    std::istringstream words(text);
    std::string word;
    while (words >> word) moves.push_back(parseSquare(word));
    return moves;
}

// The input files by name; a long series by its ends.
std::string origin(const Options& options) {
    constexpr std::size_t LISTED_FILES = 3;
    auto name = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    std::string text;
    for (const auto* files : {&options.logbooks, &options.games}) {
        if (files->empty()) continue;
        if (!text.empty()) text += ", ";
        if (files->size() > LISTED_FILES) {
            text += name(files->front()) + " .. " + name(files->back()) + " (" +
                    std::to_string(files->size()) + " files)";
            continue;
        }
        for (std::size_t i = 0; i < files->size(); ++i) text += (i ? ", " : "") + name((*files)[i]);
    }
    return text;
}

// The smallest count of records that keeps the frequent lines within `budget`.
int chooseThreshold(const OpeningTree& tree, int budget) {
    int threshold = 1;
    while (tree.frequentLineCount(threshold, BOOK_MIN_LINE) > budget) ++threshold;
    return threshold;
}

std::vector<MoveLine> fixedLines() {
    std::vector<MoveLine> fixed;
    for (const FixedLine& line : LEADING_LINES) fixed.push_back(parseMoves(line.moves));
    fixed.push_back(parseMoves(TRAILING_LINE.moves));
    return fixed;
}

std::vector<WeightedLine> bookLines(const OpeningTree& tree, int threshold, int exactCount) {
    const MoveLine first = parseMoves(LEADING_LINES[0].moves);
    const MoveLine last = parseMoves(TRAILING_LINE.moves);
    std::vector<CountedLine> frequent =
        exactCount > 0 ? exactLines(tree, exactCount, BOOK_MIN_LINE, fixedLines())
                       : tree.frequentLines(threshold, BOOK_MIN_LINE, first, last);
    int smallest = 0, largest = 0;
    for (const CountedLine& line : frequent) {
        smallest = smallest == 0 ? line.count : std::min(smallest, line.count);
        largest = std::max(largest, line.count);
    }

    std::vector<WeightedLine> lines;
    std::vector<MoveLine> fixed;
    for (const FixedLine& line : LEADING_LINES) {
        lines.push_back({parseMoves(line.moves), line.weight});
        fixed.push_back(lines.back().moves);
    }
    fixed.push_back(last);
    for (const CountedLine& line : frequent) {
        if (std::find(fixed.begin(), fixed.end(), line.moves) != fixed.end()) continue;
        lines.push_back({line.moves, weightForCount(line.count, smallest, largest)});
    }
    lines.push_back({last, TRAILING_LINE.weight});
    return lines;
}

bool writePlain(const std::string& path, const std::vector<MoveLine>& lines,
                const std::vector<TableLine>& table) {
    std::ofstream out(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (Square s : lines[i]) out << notation::squareName(s);
        out << ' ' << table[i].weight << '\n';
    }
    return static_cast<bool>(out);
}

// The table's own rules, checked on what is about to be written.
int countFaults(const std::vector<TableLine>& table) {
    int faults = 0;
    const std::vector<MoveLine> lines = unpackLines(table);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TableLine& entry = table[i];
        const int length = static_cast<int>(lines[i].size());
        const bool ok = entry.prefixLength >= 0 && entry.prefixLength <= BOOK_MAX_PREFIX &&
                        !entry.suffix.empty() &&
                        static_cast<int>(entry.suffix.size()) <= BOOK_MAX_SUFFIX &&
                        entry.weight >= BOOK_MIN_WEIGHT && entry.weight <= BOOK_MAX_WEIGHT &&
                        length >= BOOK_MIN_LINE && length <= BOOK_MAX_LINE && lines[i][0] == F5 &&
                        replaysLegally(lines[i]);
        if (!ok) {
            std::fprintf(stderr, "line %zu breaks the table's rules\n", i);
            ++faults;
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return usage();

    std::vector<MoveLine> records;
    RecordStats stats;
    for (const std::string& path : options.logbooks) {
        if (const std::string error =
                readLineFile(path, LOGBOOK_FIRST_MOVE, options.maxLength, records, stats);
            !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    for (const std::string& path : options.games) {
        if (const std::string error = readGameFile(path, options.maxLength, records, stats);
            !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    for (std::size_t i = 0; i < stats.rejectedGames.size() && i < LISTED_REJECTS; ++i)
        std::fprintf(stderr, "rejected: %s\n", stats.rejectedGames[i].c_str());
    if (stats.rejectedGames.size() > LISTED_REJECTS)
        std::fprintf(stderr, "rejected: %zu more\n", stats.rejectedGames.size() - LISTED_REJECTS);

    int cut = 0;
    if (!options.exclude.empty()) {
        std::vector<MoveLine> excluded;
        if (const std::string error = readExcluded(options.exclude, excluded); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        cut = cutExcluded(records, excluded);
    }

    OpeningTree tree;
    for (const MoveLine& moves : records) tree.add(moves);
    const int fixedLines = static_cast<int>(std::size(LEADING_LINES)) + 1;
    const int threshold = options.exact ? 0 : chooseThreshold(tree, options.lines - fixedLines);
    int shortened = 0;
    const std::vector<WeightedLine> weighted = bookLines(tree, threshold, options.exact ? options.lines : 0);
    const std::vector<TableLine> table = packLines(weighted, shortened);
    if (countFaults(table) > 0) return 3;
    if (options.exact && static_cast<int>(table.size()) != options.lines) {
        std::fprintf(stderr, "the records hold only %zu lines\n", table.size());
        return 3;
    }
    if (!options.plain.empty() && !writePlain(options.plain, unpackLines(table), table)) {
        std::fprintf(stderr, "cannot write %s\n", options.plain.c_str());
        return 2;
    }
    if (!writeTable(options.out, table, origin(options))) {
        std::fprintf(stderr, "cannot write %s\n", options.out.c_str());
        return 2;
    }
    std::printf("records=%d rejected=%d cut=%d threshold=%d lines=%zu shortened=%d out=%s\n",
                stats.read, stats.rejected, cut, threshold, table.size(), shortened,
                options.out.c_str());
    return 0;
}
