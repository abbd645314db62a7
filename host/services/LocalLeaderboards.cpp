/*
 * Keeps the best score of each board in memory and in a durable file under one key per board. The
 * constructor loads the scores; submissions and resets change the memory first and then save, and
 * the save merges with whatever the file holds by then. Memory therefore stays right for the run
 * even when writing fails.
 */
#include "services/LocalLeaderboards.h"

#include <charconv>

#include "fw/Log.h"
#include "services/DurableFile.h"

namespace host {
namespace {

// The whole text must be one number: "12" gives 12, while "12x", " 12", "+12" and a number too
// large for int give nothing.
std::optional<int> parseScore(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // No board counts below zero: a negative score is as damaged as a word.
    if (error != std::errc() || stop != end || text.empty() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

LocalLeaderboards::LocalLeaderboards(std::string path) : file_(std::move(path)) {
    // Only this first reading reports damage, so a bad entry is not logged again at each save.
    best_ = scoresIn(file_.initial(), true);
}

std::array<std::optional<int>, 3> LocalLeaderboards::scoresIn(const DurableFile::Values& values,
                                                              bool report) const {
    std::array<std::optional<int>, 3> scores;
    for (Board board : kBoards) {
        auto it = values.find(key(board));
        if (it == values.end()) continue;
        scores[index(board)] = parseScore(it->second);
        if (!scores[index(board)] && report)
            fw::logTagged(fw::LogPriority::Warning, "host", "ignoring a damaged %s score in %s",
                          key(board), path().c_str());
    }
    return scores;
}

const char* LocalLeaderboards::key(Board board) {
    switch (board) {
        case Board::Level:
            return "level";
        case Board::Stars:
            return "stars";
        case Board::Games:
            return "games";
    }
    return "";
}

bool LocalLeaderboards::submit(Board board, int score) {
    std::optional<int>& best = best_[index(board)];
    // With a best of 7, a 7 or a 5 changes nothing, but a save that failed earlier gets another
    // try.
    if (best && *best >= score) return saveIfOwed();
    best = score;
    return save();
}

bool LocalLeaderboards::reset() {
    best_ = {};
    // Without the flag the merge would take the stored scores straight back.
    return save(true);
}

bool LocalLeaderboards::saveIfOwed() {
    return !file_.owed() || save();
}

bool LocalLeaderboards::save(bool forget) {
    // Another window may have saved better scores since: each board keeps the best of both.
    bool written = file_.save([&](DurableFile::Values& values) {
        std::array<std::optional<int>, 3> stored = scoresIn(values, false);
        for (Board board : kBoards) {
            // A reference, so the merge updates this window as well as the file: 5 here and 8
            // stored leaves 8 in both, while 9 here and 8 stored writes 9. A damaged entry counts
            // as no score and is replaced or erased.
            std::optional<int>& best = best_[index(board)];
            const std::optional<int>& theirs = stored[index(board)];
            if (!forget && theirs && (!best || *theirs > *best)) best = theirs;
            if (best)
                values[key(board)] = std::to_string(*best);
            else
                values.erase(key(board));
        }
    });
    if (!written)
        fw::logTagged(fw::LogPriority::Warning, "host", "cannot write the leaderboards to %s",
                      path().c_str());
    return written;
}

}  // namespace host
