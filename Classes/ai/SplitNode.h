// What the searchers of one node share when its moves are searched on several threads
// (SearchPool): the node as its master left it, the moves not yet handed out, the best score
// and moves so far, and whether the node was cut off or left unfinished. The record lives on
// the master's stack until every helper has left it; the searches that split (the solver's
// general nodes, the mid-game search's full-width nodes) keep their own node data beside it.
#pragma once

#include <cstdint>
#include <mutex>

#include "ai/SearchDeadline.h"
#include "ai/SearchPool.h"
#include "ai/SearchState.h"
#include "ai/SolverState.h"
#include "engine/Types.h"

class BoardState;
struct SearchContext;

// Where a context's board stands: what a helper's part changes and gives back.
struct StandPoint {
    Color cells[CELL_BLOCK_SIZE];
    int ply;
    int discs[KEY_COLOR_ROWS];
    std::uint32_t hashA, hashB;
};

StandPoint standPointOf(const BoardState& board);
// The flip stack is left as it is: the moves a helper makes are taken back on top of it.
void standAt(BoardState& board, const StandPoint& point);

class SplitNode {
  public:
    SplitPoint point;
    // Fixed while the split is open.
    const SearchContext* master = nullptr;
    StandPoint node{};
    SearchDeadline deadline{};
    int beta = 0;

    // The master's context at the node with `first`..`count` - 1 of its moves left, and the
    // best so far; `help` is the searching code's helper part, `weight` the work's size.
    SplitNode(SearchContext& master, void (*help)(SplitPoint&, SearchContext&), int weight,
              int alpha, int beta, int best, const Square* bestList, int first, int count);

    // The next move's index and the window's lower end now; false when none is left.
    bool claim(int& index, int& alpha);
    // A move's score; `searcher`'s variation below the node (at plyOffset + 1) is kept when
    // it is the best so far. usedBelow: the result leaned on a selective result.
    void report(Square move, int score, bool usedBelow, const SearchState& searcher,
                int plyOffset);
    // The split stops: the time ran out (unfinished: a move nobody else will search was left
    // half done) or the master stopped.
    void stop(bool unfinished);

    // A helper's part on `context`: enter() puts it at the node with the master's settings
    // (a master helping below its own split keeps its own) and leave() gives its nodes to
    // the master and puts it back.
    struct Home {
        StandPoint board;
        const SplitPoint* split;
        SearchDeadline deadline;
        int rootEmpties;
        std::uint64_t nodes;
    };
    Home enter(SearchContext& context);
    void leave(SearchContext& context, const Home& home);

    // The master's end of the split, after its own part: closes it (helping until its helpers
    // have left), restores `outer` as the split the master works for and settles its
    // deadline. False when the node is unfinished (a split it works for stopped, too): the
    // caller returns without storing.
    // Otherwise best, bestList and the variation below hold the node's result.
    bool finish(SearchContext& master, const SplitPoint* outer, int plyOffset, int& best,
                Square* bestList, bool& usedBelow);

  private:
    std::mutex lock;  // guards what follows
    int next;
    int count;
    int alpha;
    int best;
    Square bestList[BEST_MOVES];
    Square bestMove = NO_MOVE;
    Square variation[VARIATION_ROWS]{};
    int variationLength = 0;
    bool usedBelow = false;
    bool cutoff = false;       // a move reached beta
    bool interrupted = false;  // a helper ran out of time on a move: the node is unfinished
    std::uint64_t helperNodes = 0;
};

// How a node's try to share its moves ended. UNFINISHED: out of time or stopped from above,
// the caller returns without storing; NOT_OPENED: no helper was free, the caller goes on alone.
enum class SplitOutcome { NOT_OPENED, DONE, UNFINISHED };

// At the start of a search that helpers may join (a context that works for no split, with
// more than one thread): every evaluation record from the board's ply on is made now, as
// helpers only read them.
void prepareForHelpers(const SearchContext& context);

// A stop of the split the context works for (or of one it works for in turn) unwinds the
// context's search as an expired deadline does.
bool stoppedFromAbove(SearchContext& context);
