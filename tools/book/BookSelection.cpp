/*
 * Selects the counted openings that go into the book and trims game records at forbidden moves.
 * Lines read by readExcluded go to cutExcluded, which compares them with the start of each record
 * exactly as written. The cut has to come before a tree is built from the records, because
 * exactLines sees only the counts in that tree.
 */
#include "BookSelection.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "InputFile.h"

std::vector<CountedLine> exactLines(const OpeningTree& tree, int lines, int minLength,
                                    const std::vector<MoveLine>& fixed) {
    // `fixed` must hold at least one line.
    const MoveLine& first = fixed.front();
    const MoveLine& last = fixed.back();
    const int fixedCount = static_cast<int>(fixed.size());
    int budget = lines - fixedCount;
    // A fixed line that also ranks takes one place, not two, so the budget grows by the shared
    // ones. With 300 lines and 3 fixed it asks for 297; if 2 are shared it asks for 299, and 2
    // shared again means 297 others + 3 = 300.
    for (;;) {
        std::vector<CountedLine> ranked = tree.rankedLines(budget, minLength, first, last);
        int shared = 0;
        for (const CountedLine& line : ranked) {
            shared += std::find(fixed.begin(), fixed.end(), line.moves) != fixed.end();
        }
        if (budget == lines - fixedCount + shared || static_cast<int>(ranked.size()) < budget)
            return ranked;
        budget = lines - fixedCount + shared;
    }
}

std::string readExcluded(const std::string& path, std::vector<MoveLine>& out) {
    InputFile in(path);
    if (!in) return in.error();
    for (std::string text; std::getline(in, text);) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        MoveLine moves;
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            moves.push_back(parseSquare(std::string_view(text).substr(i, 2)));
        }
        if (!moves.empty()) out.push_back(moves);
    }
    return in.error();
}

int cutExcluded(std::vector<MoveLine>& records, const std::vector<MoveLine>& excluded) {
    std::set<MoveLine> banned(excluded.begin(), excluded.end());
    int cut = 0;
    for (MoveLine& moves : records) {
        MoveLine prefix;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            prefix.push_back(moves[i]);
            if (banned.count(prefix)) {
                // Drops the forbidden move too: with "f5d6c3" excluded, f5 d6 c3 d3 becomes f5 d6.
                moves.resize(i);
                ++cut;
                break;
            }
        }
    }
    return cut;
}
