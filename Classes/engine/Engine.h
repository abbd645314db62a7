// The game facade: one game between the player and the computer on the shared board, with
// turns, passes, the game record that drives undo, and the computer's level schedules.
#pragma once

#include <memory>
#include <vector>

#include "engine/Types.h"

class OpeningBook;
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
    int playCom();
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
    void handOver(Color mover);
    Square chooseComputerMove(Color c, int ply, int rank, int profile);
    void setRecord(Color c, Square square, bool played);

    // The computer player's hooks.
    void startComputerPlayer();
    void resetComputerForNewGame();
    void allowBook();
    void releaseComputerRecords();
    void afterUndo();

    std::unique_ptr<SearchContext> context;
    std::unique_ptr<OpeningBook> book;

    static Engine* _engine;
};

// The game's search context, for the tools and tests that search as the game does.
inline SearchContext& gameSearchContext() {
    return Engine::getInstance()->searchContext();
}
