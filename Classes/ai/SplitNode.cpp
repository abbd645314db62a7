#include "ai/SplitNode.h"

#include <algorithm>

#include "ai/EvalStages.h"
#include "ai/MoveOrder.h"
#include "ai/SearchContext.h"
#include "engine/Board.h"

StandPoint standPointOf(const BoardState& board) {
    StandPoint p;
    std::copy_n(board.cells, CELL_BLOCK_SIZE, p.cells);
    p.ply = board.ply;
    for (Color side : {BLACK, WHITE}) p.discs[side] = board.discCount[side][board.ply];
    p.hashA = board.hashA;
    p.hashB = board.hashB;
    return p;
}

void standAt(BoardState& board, const StandPoint& p) {
    std::copy_n(p.cells, CELL_BLOCK_SIZE, board.cells);
    board.ply = p.ply;
    for (Color side : {BLACK, WHITE}) board.discCount[side][p.ply] = p.discs[side];
    board.hashA = p.hashA;
    board.hashB = p.hashB;
}

SplitNode::SplitNode(SearchContext& master, void (*help)(SplitPoint&, SearchContext&), int weight,
                     int alpha, int beta, int best, const Square* bestList, int first, int count)
    : master(&master),
      node(standPointOf(master.board)),
      deadline(master.deadline),
      beta(beta),
      next(first),
      count(count),
      alpha(alpha),
      best(best) {
    point.parent = master.split;
    point.weight = weight;
    point.help = help;
    point.node = this;
    std::copy_n(bestList, BEST_MOVES, this->bestList);
}

bool SplitNode::claim(int& index, int& lowEnd) {
    std::lock_guard<std::mutex> guard(lock);
    if (point.stop.load(std::memory_order_relaxed) || next >= count) {
        searchPool().unlist(point);
        return false;
    }
    index = next++;
    if (next == count) searchPool().unlist(point);
    lowEnd = std::max(alpha, best);
    return true;
}

void SplitNode::report(Square move, int score, bool selective, const SearchState& searcher,
                       int plyOffset) {
    std::lock_guard<std::mutex> guard(lock);
    if (point.stop.load(std::memory_order_relaxed)) return;
    usedBelow |= selective;
    if (score <= best) return;
    pushBestMove(bestList, move, bestListPosition(bestList, move));
    best = score;
    bestMove = move;
    const int below = plyOffset + 1;
    variationLength = below < VARIATION_ROWS ? searcher.variationLength[below] : 0;
    std::copy_n(searcher.variation[below], variationLength, variation);
    if (score >= beta) {
        cutoff = true;
        point.stop.store(true, std::memory_order_relaxed);
        searchPool().unlist(point);
    }
}

void SplitNode::stop(bool unfinished) {
    std::lock_guard<std::mutex> guard(lock);
    interrupted |= unfinished;
    point.stop.store(true, std::memory_order_relaxed);
}

SplitNode::Home SplitNode::enter(SearchContext& context) {
    const Home home{standPointOf(context.board), context.split, context.deadline,
                    context.solver.rootEmpties, context.state.nodes};
    standAt(context.board, node);
    // A master helping below its own split has the search's settings already, and other
    // helpers may be copying them from it.
    if (!home.split) {
        context.board.keys = master->board.keys;
        context.solver.keys = master->solver.keys;
        context.solver.options = master->solver.options;
        context.table = master->table;
        context.salt = master->salt;
        context.midgameTable = master->midgameTable;
    }
    context.solver.rootEmpties = -1;  // the root is the master's
    context.split = &point;
    context.deadline = deadline;
    if (context.deadline.active) context.deadline.nextPoll = context.state.nodes;
    return home;
}

void SplitNode::leave(SearchContext& context, const Home& home) {
    {
        std::lock_guard<std::mutex> guard(lock);
        helperNodes += context.state.nodes - home.nodes;
    }
    context.state.nodes = home.nodes;
    standAt(context.board, home.board);
    context.split = home.split;
    context.deadline = home.deadline;
    context.solver.rootEmpties = home.rootEmpties;
}

bool SplitNode::finish(SearchContext& context, const SplitPoint* outer, int plyOffset,
                       int& nodeBest, Square* nodeBestList, bool& nodeUsedBelow) {
    if (context.deadline.expired) stop(false);
    searchPool().close(point, context);
    context.split = outer;
    // Every helper has left: what they wrote is the master's to read without the lock.
    context.state.nodes += helperNodes;
    if (splitStopped(outer)) {
        // Stopped from above: the helpers dropped the moves they held, unreported, and the
        // master may not have seen the stop (its own part was done, or it met the stop while
        // helping below and left that deadline behind). The best so far is then no bound.
        context.deadline.expired = true;
    } else if (cutoff) {
        // The cut-off stopped the split's searchers, the master among them: that stop ends
        // here. The clock is read again at the next poll.
        context.deadline.expired = false;
        if (context.deadline.active) context.deadline.nextPoll = 0;
    } else if (interrupted) {
        context.deadline.expired = true;
    }
    if (context.deadline.expired) return false;
    nodeUsedBelow |= usedBelow;
    nodeBest = best;
    std::copy_n(bestList, BEST_MOVES, nodeBestList);
    if (bestMove != NO_MOVE) {
        SearchState& state = context.state;
        const int below = plyOffset + 1;
        if (below < VARIATION_ROWS) {
            std::copy_n(variation, variationLength, state.variation[below]);
            state.variationLength[below] = variationLength;
        }
        setVariation(state, plyOffset, bestMove);
    }
    return true;
}

void prepareForHelpers(const SearchContext& context) {
    if (!context.split && searchPool().threads() > 1) prepareEvalRecords(context.board.ply);
}

bool stoppedFromAbove(SearchContext& context) {
    if (!context.split || !splitStopped(context.split)) return false;
    context.deadline.expired = true;
    return true;
}
