// The desktop's own leaderboards: the best level, star total and games count this player has
// reached, kept in a durable file so that they outlast the program. Two windows of the game
// share the file: each save keeps the best of what is stored and what this one holds.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "services/DurableFile.h"

namespace host {

class LocalLeaderboards {
  public:
    enum class Board { Level, Stars, Games };
    static constexpr std::array<Board, 3> kBoards = {Board::Level, Board::Stars, Board::Games};

    // Reads what the file holds; a missing file or a damaged entry is a board with no score.
    explicit LocalLeaderboards(std::string path);

    // Keeps the score when it beats the board's best. False when the boards could not be
    // written (the best is still kept for this run, and the next submission writes it).
    bool submit(Board board, int score);
    std::optional<int> best(Board board) const { return best_[index(board)]; }
    // Forgets every score; false when the file could not be written.
    bool reset();
    // Writes a save that failed before (at the end of the run); true when nothing is owed.
    bool saveIfOwed();
    const std::string& path() const { return file_.path(); }

    // The board's name in the file.
    static const char* key(Board board);

  private:
    static size_t index(Board board) { return static_cast<size_t>(board); }
    // `forget`: the stored scores go too, rather than being merged in.
    bool save(bool forget = false);
    std::array<std::optional<int>, 3> scoresIn(const DurableFile::Values& values,
                                               bool report) const;

    DurableFile file_;
    std::array<std::optional<int>, 3> best_;
};

}  // namespace host
