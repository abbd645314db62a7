/*
 * Holds one optional best score per board in memory and mirrors them to a key=value file. The
 * constructor loads the file; after that memory leads, and each save rewrites all boards at once.
 * A failed save sets a flag that makes the next submission write again, even one that beats
 * nothing.
 */
#include "services/LocalLeaderboards.h"

#include <charconv>

#include "fw/Log.h"
#include "services/DurableFile.h"

namespace host {
namespace {

std::optional<int> parseScore(const std::string& text) {
    int value = 0;
    // The number must fill the whole text: "12" is accepted, while "12x" stops early and is
    // refused, as is a value too large for int.
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // No board counts below zero: a negative score is as damaged as a word.
    if (error != std::errc() || stop != end || text.empty() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

LocalLeaderboards::LocalLeaderboards(std::string path) : path_(std::move(path)) {
    DurableFile::Values values = DurableFile::read(path_);
    for (Board board : kBoards) {
        auto it = values.find(key(board));
        if (it == values.end()) continue;
        best_[index(board)] = parseScore(it->second);
        if (!best_[index(board)])
            fw::logTagged(fw::LogPriority::Warning, "host", "ignoring a damaged %s score in %s",
                          key(board), path_.c_str());
    }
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
    // With a best of 7, submitting 5 or 7 changes nothing and succeeds without touching the file,
    // unless an earlier save failed and is still owed.
    if (best && *best >= score) return !unsaved_ || save();
    best = score;
    return save();
}

bool LocalLeaderboards::reset() {
    best_ = {};
    return save();
}

bool LocalLeaderboards::save() {
    DurableFile::Values values;
    // A board with no score gets no line, so it loads as empty again instead of as zero.
    for (Board board : kBoards)
        if (best_[index(board)]) values[key(board)] = std::to_string(*best_[index(board)]);
    unsaved_ = !DurableFile::write(path_, values);
    if (!unsaved_) return true;
    fw::logTagged(fw::LogPriority::Warning, "host", "cannot write the leaderboards to %s",
                  path_.c_str());
    return false;
}

}  // namespace host
