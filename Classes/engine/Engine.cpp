/*
 * Runs a game on the shared board: it takes the user's moves, starts and collects computer moves,
 * and keeps a record for undo. A computer move is first captured as a job with a snapshot of the
 * board, then searched either at once or on a worker, and reaches the board only when finishCom
 * stores it. Each played move goes through storeMove and then handOver, which changes the turn and
 * lists the moves of both sides. The search uses the engine's context, so a new game or a new
 * computer move first cancels one still pending.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/EvalStages.h"
#include "ai/OpeningBook.h"
#include "ai/RootSearch.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "ai/TranspositionTable.h"
#include "engine/Board.h"
#include "engine/LevelTable.h"
#include "engine/RandomSource.h"
#include "engine/SearchWorker.h"

Engine* Engine::_engine = nullptr;

namespace {

constexpr int RANK_COUNT = 4;
constexpr int ALWAYS_PROFILE_0_FROM = 55;  // five or fewer empty squares
constexpr int ALWAYS_PROFILE_0_TO = 69;
constexpr int FIRST_RANKED_PLY = 2;  // each side's first move comes from the best-move search

void logToStderr(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

Engine::DebugLog debugLog = logToStderr;
bool backgroundSearch = false;

// Black's moves are in row 0 of the game record and White's in row 1.
int rowOf(Color c) {
    return c == BLACK ? 0 : 1;
}

// Reads the list last generated for this ply, so the caller must have generated the moves of the
// side it asks about just before.
bool hasCornerMove(int ply) {
    for (const Square* m = board.moveList[ply]; *m != NO_MOVE; ++m) {
        if (isCorner(*m)) return true;
    }
    return false;
}

// Swaps each element with one at a random index from 0 to its own. Starting at 1 leaves empty and
// one-element lists alone. It draws from lrand48, not from the context's random source that
// cancelCom restores.
void shuffle(std::vector<int>& v) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        std::size_t j = static_cast<std::size_t>(lrand48()) % (i + 1);
        std::swap(v[i], v[j]);
    }
}

}  // namespace

// A started computer move: what the search reads, taken when it starts, its answer, and
// what a stop puts back.
struct Engine::ComputerMove {
    Color color = BLACK;
    int ply = 0;
    int rank = 0;
    int profile = 0;
    int level = MIN_LEVEL;
    int legalCount = 0;
    bool cornerChance = false;  // a corner is on offer for the first time in this game
    BoardState position;
    Square move = NO_MOVE;
    // Atomic because the calling thread sets it while the search may be running on the worker.
    std::atomic<bool> stop{false};
    // The context's state that outlives a game, as it was before the search.
    RandomSource randomBefore;
    bool endgameReachedBefore[3] = {};
};

Engine::Engine()
    : context(std::make_unique<SearchContext>()),
      book(std::make_unique<OpeningBook>()),
      comMove(std::make_unique<ComputerMove>()) {}

// A search still running uses the context and the job, so it must end before the members are
// destroyed.
Engine::~Engine() {
    cancelCom();
}

Engine* Engine::getInstance() {
    if (_engine == nullptr) {
        _engine = new Engine();
        _engine->init();
    }
    return _engine;
}

void Engine::destroyInstance() {
    delete _engine;
    _engine = nullptr;
}

void Engine::setBackgroundSearch(bool on) {
    backgroundSearch = on;
}

void Engine::setDebugLog(DebugLog log) {
    debugLog = log != nullptr ? log : logToStderr;
}

void Engine::init() {
    // With the counts at 0, isGameOver answers true until moves have been listed.
    for (Color c = 0; c < 3; ++c) {
        legalMoveCount[c] = 0;
        level[c] = 1;
    }
    startComputerPlayer();
}

void Engine::newGame() {
    cancelCom();
    board.resetBoard();
    turnColor = BLACK;
    // Black's turn opens a new record pair by adding 1, so the first move lands in pair 0.
    recordIndex = -1;
    resetComputerForNewGame();
    board.generateHashKeys(context->random);
    // resetBoard hashed the start position with the previous game's keys; hash it again so
    // the hash words always equal computeHash of the position under the current keys.
    board.computeHash(BLACK);
    allowBook();
    board.generateMoves(turnColor);
    legalMoveCount[turnColor] = board.moveListLength[0];
    userColor = BLACK;
    for (auto& row : gameRecord) {
        for (Square& slot : row) slot = NO_MOVE;
    }
    for (auto& row : recordPlayed) {
        for (bool& played : row) played = false;
    }
    for (Color c : {BLACK, WHITE}) {
        cornerChancePly[c] = NOT_YET;
        cornerThreatPly[c] = NOT_YET;
    }
}

// Builds the schedules that beginComputerMove indexes by ply. Each value is entered as often as
// its share says and then shuffled, so the shares hold exactly over the list: rank shares 3, 1, 0,
// 0 give 0, 0, 0, 1 in random order.
void Engine::setLevel(int color, int newLevel) {
    if (newLevel > MAX_LEVEL) newLevel = MAX_LEVEL;
    if (newLevel < MIN_LEVEL) newLevel = MIN_LEVEL;  // keeps the table lookup in range
    const LevelRow& row = levelTable[newLevel];
    profileSchedule[color].clear();
    for (int h = 0; h < PROFILES_PER_LEVEL; ++h) {
        std::vector<int>& ranks = rankSchedule[color][h];
        ranks.clear();
        for (int r = 0; r < RANK_COUNT; ++r) ranks.insert(ranks.end(), row[h].rankShare[r], r);
        shuffle(ranks);
        profileSchedule[color].insert(profileSchedule[color].end(), row[h].profileShare, h);
    }
    shuffle(profileSchedule[color]);
    // Done after the shuffle, which would otherwise scatter these entries over other plies.
    for (int p = ALWAYS_PROFILE_0_FROM; p <= ALWAYS_PROFILE_0_TO; ++p) {
        if (p < static_cast<int>(profileSchedule[color].size())) profileSchedule[color][p] = 0;
    }
    level[color] = newLevel;
}

void Engine::setRecord(Color c, Square square, bool played) {
    // A record index outside the record only comes from a caller breaking the turn order;
    // the move is still played, only not recorded.
    if (recordIndex < 0 || recordIndex >= RECORD_PAIRS) return;
    gameRecord[rowOf(c)][recordIndex] = square;
    recordPlayed[rowOf(c)][recordIndex] = played;
}

void Engine::storeMove(int square) {
    // The playable test comes first, so NO_MOVE from a click outside the board is refused before
    // it can index the cells.
    const bool played = isPlayable(square) && board.cells[square] == EMPTY &&
                        board.makeMove(turnColor, square, true) != 0;
    if (!played) debugLog("are!?");
    // Usually Black's turn has opened the pair. If White's slot is already taken, a new pair is
    // opened so that the earlier move is not overwritten.
    if (turnColor == WHITE && recordIndex >= 0 && recordIndex < RECORD_PAIRS &&
        gameRecord[1][recordIndex] != NO_MOVE) {
        recordIndex += 1;
    }
    setRecord(turnColor, square, played);
}

// The mover's moves are listed first and the other side's last, because both use the same list and
// isCanFlip reads it for the side to move. In between, a corner open to the mover is noted as a
// threat to the side now on turn, if none was noted earlier.
void Engine::handOver(Color mover) {
    const int ply = board.ply;
    board.generateMoves(mover);
    legalMoveCount[mover] = board.moveListLength[ply];
    turnColor = opponent(mover);
    if (cornerThreatPly[turnColor] > ply && hasCornerMove(ply)) cornerThreatPly[turnColor] = ply;
    board.generateMoves(turnColor);
    legalMoveCount[turnColor] = board.moveListLength[ply];
}

// A refused move still uses up the turn: it is recorded as not played, and undo later steps over
// it without touching the board.
void Engine::playUser(int x, int y) {
    releaseComputerRecords();
    board.generateMoves(turnColor);
    if (turnColor == BLACK) recordIndex += 1;
    const Color mover = turnColor;
    const bool onBoard = x >= 0 && x < 8 && y >= 0 && y < 8;
    storeMove(onBoard ? toSquare(x, y) : NO_MOVE);
    handOver(mover);
}

int Engine::playCom() {
    beginComputerMove(false);
    return finishCom();
}

// With background search off, the search is complete when this returns and isComReady is true at
// once.
void Engine::startCom() {
    beginComputerMove(backgroundSearch);
}

// The job must be complete before the search starts, since the search reads its snapshot and not
// the shared board. The moves are generated before the snapshot is taken because
// searchComputerMove checks the answer against the copied list.
void Engine::beginComputerMove(bool inBackground) {
    cancelCom();
    ComputerMove& job = *comMove;
    const Color c = turnColor;
    const int ply = board.ply;
    board.generateMoves(c);

    // Without a schedule (no setLevel for this colour yet) the computer uses profile 0, rank 0.
    const std::vector<int>& profiles = profileSchedule[c];
    const int h = ply < static_cast<int>(profiles.size()) ? profiles[ply] : 0;
    const std::vector<int>& ranks = rankSchedule[c][h];
    int k = ply < static_cast<int>(ranks.size()) ? ranks[ply] : 0;

    // The first corner on offer, or a corner threat noted for this very ply, overrides the
    // scheduled rank with 0. The chance is written to cornerChancePly only in finishCom, so a
    // cancelled move leaves it open.
    job.cornerChance = cornerChancePly[c] > ply && hasCornerMove(ply);
    if (job.cornerChance) k = 0;
    if (cornerThreatPly[c] == ply) k = 0;

    job.color = c;
    job.ply = ply;
    job.rank = k;
    job.profile = h;
    job.level = level[c];
    job.legalCount = legalMoveCount[c];
    job.position = board;
    job.move = NO_MOVE;
    job.stop.store(false, std::memory_order_relaxed);
    // Saved before the search can draw from it, so that a cancelled search leaves the random
    // sequence as if it had never run.
    job.randomBefore = context->random;
    std::copy_n(context->root.endgameReached, 3, job.endgameReachedBefore);
    comStarted = true;

    if (!inBackground) {
        searchComputerMove(job);
        return;
    }
    watchStop(context->deadline, &job.stop);
    if (!worker) worker = std::make_unique<SearchWorker>();
    worker->start([this] { searchComputerMove(*comMove); });
}

bool Engine::isComReady() const {
    return comStarted && (!worker || worker->isIdle());
}

int Engine::finishCom() {
    if (!comStarted) return NO_MOVE;
    if (worker) worker->waitIdle();  // at once when isComReady, as the frame loop asks first
    const ComputerMove& job = *comMove;
    comStarted = false;
    watchStop(context->deadline, nullptr);
    const Color c = job.color;
    if (c == BLACK) recordIndex += 1;
    if (job.cornerChance) cornerChancePly[c] = job.ply;
    storeMove(job.move);
    handOver(c);
    return job.move;
}

// Also drops an answer that is finished but not yet collected. The random source and endgame flags
// are put back only after the wait, because a running search could still change them.
void Engine::cancelCom() {
    if (!comStarted) return;
    ComputerMove& job = *comMove;
    job.stop.store(true, std::memory_order_relaxed);
    if (worker) worker->waitIdle();
    comStarted = false;
    watchStop(context->deadline, nullptr);
    context->random = job.randomBefore;
    std::copy_n(job.endgameReachedBefore, 3, context->root.endgameReached);
}

// May run on the worker, so it works on the job and the context and leaves the shared board alone.
// An answer not in the snapshot's list is replaced by the first listed move, or by NO_MOVE if the
// list is empty.
void Engine::searchComputerMove(ComputerMove& job) {
    Square move = chooseComputerMove(job);
    const BoardState& position = job.position;
    bool legal = false;
    for (int i = 0; i < job.legalCount && i < position.moveListLength[job.ply]; ++i) {
        legal = legal || position.moveList[job.ply][i] == move;
    }
    if (!legal) move = position.moveList[job.ply][0];
    job.move = move;
}

Square Engine::chooseComputerMove(const ComputerMove& job) {
    const LevelProfile& limits = levelTable[job.level][job.profile];
    const int m = limits.midgameDepth, x = limits.exactEmpties, w = limits.wldEmpties;
    const BoardState& position = job.position;
    const Color c = job.color;
    if (job.ply >= FIRST_RANKED_PLY && job.legalCount > 1 && job.rank > 0) {
        const Square best = rankMoves(*context, position, c, m, x, w);
        const int n = candidateCount(*context);
        // With two candidates and rank 3, k becomes 1, the last candidate.
        const int k = n <= job.rank ? n - 1 : job.rank;
        const Candidate candidate = getCandidate(*context, k);
        const int type = candidate.report.type;
        const Square move = type == REPORT_MIDGAME || type == REPORT_EXACT || type == REPORT_WLD
                                ? candidate.move
                                : best;
        // Without a move from the ranking, control falls through to the ordinary search below.
        if (move != NO_MOVE) return move;
    }
    if (job.legalCount == 1) return position.moveList[job.ply][0];
    // The search plays on its context's own board: the snapshot is only read.
    return computeMove(*context, position, c, {.keepHistory = true, .useBook = true}, m, x, w,
                       nullptr);
}

// The slot is marked as not played, so undo changes the turn here without taking a move off the
// board. The new side's list is generated last, as in handOver.
void Engine::pass() {
    releaseComputerRecords();
    board.generateMoves(turnColor);
    if (turnColor == BLACK) recordIndex += 1;
    setRecord(turnColor, NO_MOVE, false);
    board.generateMoves(turnColor);
    legalMoveCount[turnColor] = board.moveListLength[board.ply];
    turnColor = opponent(turnColor);
    board.generateMoves(turnColor);
    legalMoveCount[turnColor] = board.moveListLength[board.ply];
}

bool Engine::isCanUndo() const {
    // In pair 0 with White to move only Black has had a turn, so a White user has nothing to take
    // back yet.
    return recordIndex >= 0 && turnColor == userColor && (recordIndex != 0 || turnColor == BLACK);
}

bool Engine::undo() {
    if (!isCanUndo()) return false;
    // Steps back one turn at a time until a move of the user has come off the board or the record
    // is empty. With Black as user and to move in pair 3, it removes White's reply, then Black's
    // move, and ends in pair 2 with Black to move.
    for (;;) {
        turnColor = opponent(turnColor);
        Square& slot = gameRecord[rowOf(turnColor)][recordIndex];
        bool& played = recordPlayed[rowOf(turnColor)][recordIndex];
        bool playerMoveUndone = false;
        if (played) {
            board.unmakeMove(turnColor, slot);
            playerMoveUndone = turnColor == userColor;
        }
        slot = NO_MOVE;
        played = false;
        if (turnColor == BLACK) recordIndex -= 1;
        if (playerMoveUndone || recordIndex < 0) break;
    }
    const int ply = board.ply;
    // A refused move left the ply where it was, so the lists of this ply may belong to the
    // computer's reply; the player's own moves are listed last.
    for (Color c : {opponent(turnColor), turnColor}) {
        board.generateMoves(c);
        legalMoveCount[c] = board.moveListLength[ply];
    }
    for (Color c : {BLACK, WHITE}) {
        // Corners first noted at a later ply no longer count, so they can be noted again; those at
        // this ply or earlier stay.
        if (cornerChancePly[c] > ply) cornerChancePly[c] = NOT_YET;
        if (cornerThreatPly[c] > ply) cornerThreatPly[c] = NOT_YET;
    }
    afterUndo();
    return true;
}

// The set needs at least four discs, because ply, the disc count minus 4, is used as an index: 20
// discs give ply 16. The record is left empty by newGame, so there is nothing to undo before the
// set position.
void Engine::setPosition(const Color cells[64], Color side) {
    newGame();
    for (int i = 0; i < 64; ++i) board.cells[toSquare(i % 8, i / 8)] = cells[i];
    board.ply = board.countDiscs(BLACK) + board.countDiscs(WHITE) - 4;
    board.discCount[BLACK][board.ply] = board.countDiscs(BLACK);
    board.discCount[WHITE][board.ply] = board.countDiscs(WHITE);
    board.resetFlipStack();
    board.computeHash(side);
    for (Color c : {opponent(side), side}) {
        board.generateMoves(c);
        legalMoveCount[c] = board.moveListLength[board.ply];
    }
    turnColor = side;
}

// Relies on handOver, pass, undo and setPosition refreshing the counts of both colours, not just
// of the side to move.
bool Engine::isGameOver() const {
    return legalMoveCount[BLACK] == 0 && legalMoveCount[WHITE] == 0;
}

bool Engine::isCanPlay(int color) const {
    return legalMoveCount[color] > 0;
}

int Engine::getDisk(int x, int y) const {
    return board.cells[toSquare(x, y)];
}

bool Engine::isCanFlip(int square) const {
    for (const Square* m = board.moveList[board.ply]; *m != NO_MOVE; ++m) {
        if (*m == square) return true;
    }
    return false;
}

bool Engine::isCanFlip(int x, int y) const {
    return isCanFlip(toSquare(x, y));
}

int Engine::getDiskCount(int color) const {
    return board.countDiscs(color);
}

int Engine::getOpponentColor(int color) const {
    return opponent(color);
}

// The computer player's hooks: the evaluation data, its tables, the opening book, the
// transposition table and the search state are attached here.
void Engine::startComputerPlayer() {
    loadComputerPlayer(context->random);
    book->build(context->random);
    context->root.book = book.get();
    setNoiseAmplitude(*context, DEFAULT_NOISE_AMPLITUDE);
}

void Engine::resetComputerForNewGame() {
    resetSearchState(*context);
    context->state.currentDepth = 0;
    clearEndgameFlags(*context);
    // newGame draws new hash keys right after this, so entries stored under the old keys would no
    // longer match their positions.
    sharedTable().clear();
}

void Engine::allowBook() {
    setBookAllowed(*context, true);
}

void Engine::releaseComputerRecords() {
    releaseEvalRecords(board.ply);
}

void Engine::afterUndo() {
    clearEndgameFlags(*context);
}
