// What a search tells its caller: the kind of result, its value and how sure it is.
#pragma once

enum ReportType : int {
    REPORT_MIDGAME = 0,    // mid-game estimate
    REPORT_EXACT = 1,      // exact solve, or a proven mid-game result
    REPORT_WLD = 2,        // win/draw/loss solve
    REPORT_SELECTIVE = 3,  // endgame result at some selectivity level
    REPORT_NO_MOVE = 5,    // the side has no legal move
    REPORT_NO_SEARCH = 6,  // nothing searched; with fromBook set, a book move
    REPORT_NONE = 7,       // no result
};

enum ResultCode : int { RESULT_WIN = 0, RESULT_DRAW = 1, RESULT_LOSS = 2, RESULT_UNKNOWN = 3 };

struct SearchReport {
    int type;
    int result;  // from the searching side's viewpoint
    int score;   // 128 per disc
    double confidence;
    int depth;
    int fromBook;
};

constexpr SearchReport EMPTY_REPORT = {REPORT_NONE, RESULT_UNKNOWN, 0, 0.0, 0, 0};

// The same result seen by the other side.
constexpr SearchReport negatedReport(SearchReport r) {
    r.score = -r.score;
    if (r.result == RESULT_WIN)
        r.result = RESULT_LOSS;
    else if (r.result == RESULT_LOSS)
        r.result = RESULT_WIN;
    return r;
}

constexpr int MAX_VARIATION = 61;
constexpr int MAX_CANDIDATES = 64;

// One root move as ranked by rankMoves.
struct Candidate {
    SearchReport report;
    int color;
    int move;
    int variationLength;
    int variation[MAX_VARIATION];  // the candidate's move first
};
