/*
 * Merges move sequences into a tree of shared openings and extracts book lines from it. Adding a
 * sequence raises the count of every node on its path, so a child's count never exceeds its
 * parent's. A selection then marks nodes as kept, by a count threshold or by rank up to a wanted
 * number of lines, and collect walks the marked nodes to output the lines in order. That walk
 * enters a node only through kept parents, so a selection must never keep a node without its
 * parent. Nodes refer to each other by index because nodes_ may reallocate as it grows.
 */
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

// Only `line` is checked for length; `prefix` must hold at least `length` moves. The path passed
// by collect does, being exactly as long as the depth of its node.
bool startsWith(const MoveLine& line, const MoveLine& prefix, int length) {
    return static_cast<int>(line.size()) >= length &&
           std::equal(prefix.begin(), prefix.begin() + length, line.begin());
}

}  // namespace

OpeningTree::OpeningTree() : nodes_{{NO_MOVE, 0, 0, {}}} {}

void OpeningTree::add(const MoveLine& moves) {
    int node = ROOT;
    // The root counts every added sequence, even an empty one. After f5 d6 and f5 f4, the root and
    // f5 have count 2, while d6 and f4 have 1 each.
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

OpeningTree::Kept OpeningTree::keptByThreshold(int threshold) const {
    Kept kept(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) kept[i] = nodes_[i].count >= threshold;
    return kept;
}

// A kept position without kept children that is shallower than minLength yields no line, and its
// parent does not take its place, since the parent still has a kept child.
bool OpeningTree::isFrequentLeaf(int node, const Kept& kept, int minLength) const {
    const Node& n = nodes_[node];
    if (node == ROOT || !kept[node] || n.depth < minLength) return false;
    return std::none_of(n.children.begin(), n.children.end(), [&](int c) { return kept[c]; });
}

int OpeningTree::frequentLineCount(int threshold, int minLength) const {
    const Kept kept = keptByThreshold(threshold);
    int lines = 0;
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
        lines += isFrequentLeaf(i, kept, minLength);
    return lines;
}

int OpeningTree::shortestLine(int node, const Kept& kept, int minLength) const {
    if (isFrequentLeaf(node, kept, minLength)) return nodes_[node].depth;
    // INT_MAX remains when every kept branch below ends before minLength, which sorts such a child
    // behind siblings of the same place that do hold a line.
    int shortest = INT_MAX;
    for (int c : nodes_[node].children) {
        if (kept[c]) shortest = std::min(shortest, shortestLine(c, kept, minLength));
    }
    return shortest;
}

void OpeningTree::collect(int node, const Kept& kept, int minLength, const MoveLine& first,
                          const MoveLine& last, MoveLine& path,
                          std::vector<CountedLine>& out) const {
    if (isFrequentLeaf(node, kept, minLength)) {
        out.push_back({path, nodes_[node].count});
        return;
    }
    const int depth = nodes_[node].depth;
    const bool onFirst = startsWith(first, path, depth);
    const bool onLast = startsWith(last, path, depth);
    // Smaller tuples come first, so the count is negated to favour frequent moves, and the move
    // itself settles ties. With path f5 and `first` f5 d6, the child d6 gets place 0; a child on
    // both `first` and `last` also gets 0.
    auto order = [&](int c) {
        const Node& n = nodes_[c];
        const int place = onFirst && leadsTowards(first, depth, n.move) ? 0
                          : onLast && leadsTowards(last, depth, n.move) ? 2
                                                                        : 1;
        return std::make_tuple(place, shortestLine(c, kept, minLength), -n.count, n.move);
    };
    std::vector<int> children;
    for (int c : nodes_[node].children) {
        if (kept[c]) children.push_back(c);
    }
    std::sort(children.begin(), children.end(), [&](int a, int b) { return order(a) < order(b); });
    for (int c : children) {
        path.push_back(nodes_[c].move);
        collect(c, kept, minLength, first, last, path, out);
        path.pop_back();
    }
}

std::vector<CountedLine> OpeningTree::frequentLines(int threshold, int minLength,
                                                    const MoveLine& first,
                                                    const MoveLine& last) const {
    std::vector<CountedLine> lines;
    MoveLine path;
    collect(ROOT, keptByThreshold(threshold), minLength, first, last, path, lines);
    return lines;
}

std::vector<CountedLine> OpeningTree::rankedLines(int lines, int minLength, const MoveLine& first,
                                                  const MoveLine& last) const {
    // Parents have at least their children's counts, and equal counts go by depth, so each
    // position comes after its parent. Keeping one more position adds a line, or lengthens
    // one (its parent was a leaf), so the count of lines passes through every value.
    std::vector<int> order(nodes_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Positions equal in count and depth keep their node order, so which of them is taken first
    // depends on the order in which sequences were added.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::make_tuple(-nodes_[a].count, nodes_[a].depth) <
               std::make_tuple(-nodes_[b].count, nodes_[b].depth);
    });
    Kept kept(nodes_.size());
    std::vector<int> parent(nodes_.size(), -1), keptChildren(nodes_.size(), 0);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        for (int c : nodes_[i].children) parent[c] = static_cast<int>(i);
    }
    int leaves = 0;  // kept positions at least minLength deep with no kept continuation
    auto isLine = [&](int node) {
        return node != ROOT && kept[node] && keptChildren[node] == 0 && nodes_[node].depth >= minLength;
    };
    for (int node : order) {
        const int p = parent[node];
        // A deep enough position adds a line, but replaces its parent's line if the parent was a
        // leaf. With minLength 3, a node at depth 3 gives +1, its first child at depth 4 gives 0,
        // and a second child gives +1.
        const int change = (nodes_[node].depth >= minLength ? 1 : 0) - (p >= 0 && isLine(p) ? 1 : 0);
        if (leaves + change > lines) continue;  // would pass the count: try shorter additions
        if (p >= 0 && !kept[p]) continue;
        leaves += change;
        kept[node] = true;
        if (p >= 0) ++keptChildren[p];
        // Stopping at once leaves out later positions that would only lengthen a line. If the
        // count is never reached, the result holds fewer lines.
        if (leaves == lines) break;
    }
    std::vector<CountedLine> out;
    MoveLine path;
    collect(ROOT, kept, minLength, first, last, path, out);
    return out;
}
