#include "engine/Engine.h"

#include <algorithm>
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

int rowOf(Color c) {
    return c == BLACK ? 0 : 1;
}

bool hasCornerMove(int ply) {
    for (const Square* m = board.moveList[ply]; *m != NO_MOVE; ++m) {
        if (isCorner(*m)) return true;
    }
    return false;
}

void shuffle(std::vector<int>& v) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        std::size_t j = static_cast<std::size_t>(lrand48()) % (i + 1);
        std::swap(v[i], v[j]);
    }
}

}  // namespace

Engine::Engine()
    : context(std::make_unique<SearchContext>()), book(std::make_unique<OpeningBook>()) {}

Engine::~Engine() = default;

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

void Engine::setDebugLog(DebugLog log) {
    debugLog = log != nullptr ? log : logToStderr;
}

void Engine::init() {
    for (Color c = 0; c < 3; ++c) {
        legalMoveCount[c] = 0;
        level[c] = 1;
    }
    startComputerPlayer();
}

void Engine::newGame() {
    board.resetBoard();
    turnColor = BLACK;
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
    const bool played = isPlayable(square) && board.cells[square] == EMPTY &&
                        board.makeMove(turnColor, square, true) != 0;
    if (!played) debugLog("are!?");
    if (turnColor == WHITE && recordIndex >= 0 && recordIndex < RECORD_PAIRS &&
        gameRecord[1][recordIndex] != NO_MOVE) {
        recordIndex += 1;
    }
    setRecord(turnColor, square, played);
}

void Engine::handOver(Color mover) {
    const int ply = board.ply;
    board.generateMoves(mover);
    legalMoveCount[mover] = board.moveListLength[ply];
    turnColor = opponent(mover);
    if (cornerThreatPly[turnColor] > ply && hasCornerMove(ply)) cornerThreatPly[turnColor] = ply;
    board.generateMoves(turnColor);
    legalMoveCount[turnColor] = board.moveListLength[ply];
}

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
    const Color c = turnColor;
    const int ply = board.ply;
    board.generateMoves(c);
    if (c == BLACK) recordIndex += 1;

    // Without a schedule (no setLevel for this colour yet) the computer uses profile 0, rank 0.
    const std::vector<int>& profiles = profileSchedule[c];
    const int h = ply < static_cast<int>(profiles.size()) ? profiles[ply] : 0;
    const std::vector<int>& ranks = rankSchedule[c][h];
    int k = ply < static_cast<int>(ranks.size()) ? ranks[ply] : 0;

    if (cornerChancePly[c] > ply && hasCornerMove(ply)) {
        cornerChancePly[c] = ply;
        k = 0;
    }
    if (cornerThreatPly[c] == ply) k = 0;

    Square move = chooseComputerMove(c, ply, k, h);

    bool legal = false;
    for (int i = 0; i < legalMoveCount[c] && i < board.moveListLength[ply]; ++i) {
        legal = legal || board.moveList[ply][i] == move;
    }
    if (!legal) move = board.moveList[ply][0];

    storeMove(move);
    handOver(c);
    return move;
}

Square Engine::chooseComputerMove(Color c, int ply, int rank, int profile) {
    const LevelProfile& limits = levelTable[level[c]][profile];
    const int m = limits.midgameDepth, x = limits.exactEmpties, w = limits.wldEmpties;
    if (ply >= FIRST_RANKED_PLY && legalMoveCount[c] > 1 && rank > 0) {
        const Square best = rankMoves(*context, board, c, m, x, w);
        const int n = candidateCount(*context);
        const int k = n <= rank ? n - 1 : rank;
        const Candidate candidate = getCandidate(*context, k);
        const int type = candidate.report.type;
        const Square move = type == REPORT_MIDGAME || type == REPORT_EXACT || type == REPORT_WLD
                                ? candidate.move
                                : best;
        if (move != NO_MOVE) return move;
    }
    if (legalMoveCount[c] == 1) return board.moveList[ply][0];
    // The search plays on its context's own board: the game's board is only read.
    return computeMove(*context, board, c, {.keepHistory = true, .useBook = true}, m, x, w,
                       nullptr);
}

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
    return recordIndex >= 0 && turnColor == userColor && (recordIndex != 0 || turnColor == BLACK);
}

bool Engine::undo() {
    if (!isCanUndo()) return false;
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
        if (cornerChancePly[c] > ply) cornerChancePly[c] = NOT_YET;
        if (cornerThreatPly[c] > ply) cornerThreatPly[c] = NOT_YET;
    }
    afterUndo();
    return true;
}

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
