// Counts how often each opening sequence occurs and picks the frequent ones as book lines.
#pragma once

#include <vector>

#include "OpeningRecords.h"

struct CountedLine {
    MoveLine moves;
    int count;  // records that follow the whole line
};

class OpeningTree {
  public:
    OpeningTree();

    void add(const MoveLine& moves);

    // Lines to the frequent positions (reached by at least `threshold` records) that have no
    // frequent continuation, at least `minLength` moves long.
    int frequentLineCount(int threshold, int minLength) const;

    // Those lines in depth-first order, so that neighbours share their openings. Among the
    // continuations of a position, the one towards `first` comes first and the one towards
    // `last` last; the others follow the shortest line they hold, then frequency.
    std::vector<CountedLine> frequentLines(int threshold, int minLength, const MoveLine& first,
                                           const MoveLine& last) const;

    // Exactly `lines` lines (when the records hold that many): the positions are taken in
    // order of their counts (a position before its continuations on equal counts) until their
    // leaves make `lines` lines. Same order as frequentLines.
    std::vector<CountedLine> rankedLines(int lines, int minLength, const MoveLine& first,
                                         const MoveLine& last) const;

  private:
    struct Node {
        Square move;
        int count;
        int depth;
        std::vector<int> children;
    };

    // The positions a selection keeps: by count at least a threshold, or by rank.
    using Kept = std::vector<bool>;
    Kept keptByThreshold(int threshold) const;

    bool isFrequentLeaf(int node, const Kept& kept, int minLength) const;
    int shortestLine(int node, const Kept& kept, int minLength) const;
    void collect(int node, const Kept& kept, int minLength, const MoveLine& first,
                 const MoveLine& last, MoveLine& path, std::vector<CountedLine>& out) const;

    std::vector<Node> nodes_;
};
