#include "OpeningTree.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

constexpr int ROOT = 0;

// Whether `path` continues with `move` after the first `depth` moves.
bool leadsTowards(const MoveLine& path, int depth, Square move) {
    return depth < static_cast<int>(path.size()) && path[depth] == move;
}

bool startsWith(const MoveLine& line, const MoveLine& prefix, int length) {
    return static_cast<int>(line.size()) >= length &&
           std::equal(prefix.begin(), prefix.begin() + length, line.begin());
}

}  // namespace

OpeningTree::OpeningTree() : nodes_{{NO_MOVE, 0, 0, {}}} {}

void OpeningTree::add(const MoveLine& moves) {
    int node = ROOT;
    ++nodes_[node].count;
    for (Square s : moves) {
        int next = -1;
        for (int c : nodes_[node].children) {
            if (nodes_[c].move == s) next = c;
        }
        if (next < 0) {
            next = static_cast<int>(nodes_.size());
            nodes_.push_back({s, 0, nodes_[node].depth + 1, {}});
            nodes_[node].children.push_back(next);
        }
        node = next;
        ++nodes_[node].count;
    }
}

bool OpeningTree::isFrequentLeaf(int node, int threshold, int minLength) const {
    const Node& n = nodes_[node];
    if (node == ROOT || n.count < threshold || n.depth < minLength) return false;
    return std::none_of(n.children.begin(), n.children.end(),
                        [&](int c) { return nodes_[c].count >= threshold; });
}

int OpeningTree::frequentLineCount(int threshold, int minLength) const {
    int lines = 0;
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
        lines += isFrequentLeaf(i, threshold, minLength);
    return lines;
}

int OpeningTree::shortestLine(int node, int threshold, int minLength) const {
    if (isFrequentLeaf(node, threshold, minLength)) return nodes_[node].depth;
    int shortest = INT_MAX;
    for (int c : nodes_[node].children) {
        if (nodes_[c].count >= threshold)
            shortest = std::min(shortest, shortestLine(c, threshold, minLength));
    }
    return shortest;
}

void OpeningTree::collect(int node, int threshold, int minLength, const MoveLine& first,
                          const MoveLine& last, MoveLine& path,
                          std::vector<CountedLine>& out) const {
    if (isFrequentLeaf(node, threshold, minLength)) {
        out.push_back({path, nodes_[node].count});
        return;
    }
    const int depth = nodes_[node].depth;
    const bool onFirst = startsWith(first, path, depth);
    const bool onLast = startsWith(last, path, depth);
    auto order = [&](int c) {
        const Node& n = nodes_[c];
        const int place = onFirst && leadsTowards(first, depth, n.move) ? 0
                          : onLast && leadsTowards(last, depth, n.move) ? 2
                                                                        : 1;
        return std::make_tuple(place, shortestLine(c, threshold, minLength), -n.count, n.move);
    };
    std::vector<int> children;
    for (int c : nodes_[node].children) {
        if (nodes_[c].count >= threshold) children.push_back(c);
    }
    std::sort(children.begin(), children.end(), [&](int a, int b) { return order(a) < order(b); });
    for (int c : children) {
        path.push_back(nodes_[c].move);
        collect(c, threshold, minLength, first, last, path, out);
        path.pop_back();
    }
}

std::vector<CountedLine> OpeningTree::frequentLines(int threshold, int minLength,
                                                    const MoveLine& first,
                                                    const MoveLine& last) const {
    std::vector<CountedLine> lines;
    MoveLine path;
    collect(ROOT, threshold, minLength, first, last, path, lines);
    return lines;
}
