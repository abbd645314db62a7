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

  private:
    struct Node {
        Square move;
        int count;
        int depth;
        std::vector<int> children;
    };

    bool isFrequentLeaf(int node, int threshold, int minLength) const;
    int shortestLine(int node, int threshold, int minLength) const;
    void collect(int node, int threshold, int minLength, const MoveLine& first,
                 const MoveLine& last, MoveLine& path, std::vector<CountedLine>& out) const;

    std::vector<Node> nodes_;
};
