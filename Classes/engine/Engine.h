// The game facade: one game between the player and the computer on the shared board, with
// turns, passes, the game record that drives undo, and the computer's level schedules.
#pragma once

#include <memory>
#include <vector>

#include "engine/Types.h"

class OpeningBook;
class SearchWorker;
struct SearchContext;

class Engine {
  public:
    static constexpr int RECORD_PAIRS = 60;  // turn pairs: a black turn and the white turn after it
    static constexpr int NOT_YET = 100;      // a ply no game reaches: the event has not happened

    using DebugLog = void (*)(const char* line);

    static Engine* getInstance();
    static void destroyInstance();

    // Where the engine's debug lines go; the app hands in the framework's log.
    static void setDebugLog(DebugLog log);

    void newGame();
    void setLevel(int color, int level);
    void storeMove(int square);
    void playUser(int x, int y);
    // The computer's move at once: startCom, the search, finishCom.
    int playCom();

    // The computer's move in steps, so that its search can run beside the frame loop.
    // startCom takes on this thread everything the search reads, so the search never reads
    // what this thread may change; the search then runs at once, or on the worker thread in
    // background mode. Once isComReady, finishCom plays the move found and returns it.
    void startCom();
    bool isComStarted() const { return comStarted; }
    bool isComReady() const;
    int finishCom();
    // Stops a started search and drops it: nothing of it is played, and a new game or
    // position searches as if it had never run. Waits only for the stop, a few thousand
    // nodes. New games and the engine's end do this themselves.
    void cancelCom();

    // Whether the computer's searches run on a worker thread; the hosts switch it on, tools
    // and tests search on their own thread unless they ask for it.
    static void setBackgroundSearch(bool on);
    void pass();
    bool undo();
    bool isCanUndo() const;
    bool isGameOver() const;
    bool isCanPlay(int color) const;
    int getDisk(int x, int y) const;
    bool isCanFlip(int square) const;
    bool isCanFlip(int x, int y) const;
    int getDiskCount(int color) const;
    int getOpponentColor(int color) const;

    // Puts an arbitrary position on the board with `side` to move, as if a game had reached
    // it: no record to undo. For tools and tests. `cells` holds 64 codes, a1..h8 row by row.
    void setPosition(const Color cells[64], Color side);

    // The context of the game's searches: its own board, move orders, history, candidates
    // and the game's random source.
    SearchContext& searchContext() { return *context; }

    int turnColor = BLACK;
    int userColor = BLACK;
    int legalMoveCount[3] = {};
    int level[3] = {};
    int cornerChancePly[3] = {};
    int cornerThreatPly[3] = {};
    std::vector<int> profileSchedule[3];
    std::vector<int> rankSchedule[3][3];

    // The game record by turn pairs: row 0 black's moves, row 1 white's; NO_MOVE for a pass
    // or an empty slot. A refused square stays in the record but never reached the board, so
    // undo passes over it as over a pass.
    int recordIndex = -1;
    Square gameRecord[2][RECORD_PAIRS] = {};
    bool recordPlayed[2][RECORD_PAIRS] = {};

    ~Engine();

  private:
    Engine();
    void init();
    struct ComputerMove;
    void handOver(Color mover);
    void beginComputerMove(bool inBackground);
    // The search of a started move: reads only the move's own snapshot and the context.
    void searchComputerMove(ComputerMove& job);
    Square chooseComputerMove(const ComputerMove& job);
    void setRecord(Color c, Square square, bool played);

    // The computer player's hooks.
    void startComputerPlayer();
    void resetComputerForNewGame();
    void allowBook();
    void releaseComputerRecords();
    void afterUndo();

    std::unique_ptr<SearchContext> context;
    std::unique_ptr<OpeningBook> book;
    std::unique_ptr<ComputerMove> comMove;  // the started move; kept for the next one
    bool comStarted = false;
    std::unique_ptr<SearchWorker> worker;  // made at the first background search

    static Engine* _engine;
};

// The game's search context, for the tools and tests that search as the game does.
inline SearchContext& gameSearchContext() {
    return Engine::getInstance()->searchContext();
}
