// The player's progress and preferences, kept in memory for every screen to read and change
// and written to the store only by save() (on going to the background and at the end).
#pragma once

#include <cstdint>

#include "data/StoreConstants.h"

class GameData {
  public:
    static constexpr int LEVEL_COUNT = 100;
    static constexpr int DISK_BYTES = 2 * LEVEL_COUNT;

    static GameData* getInstance();
    static void destroyInstance();

    // Reads the saved progress. Whatever the settings hold, the result is playable: damaged
    // values fall back to what can be trusted (see the source for each rule).
    void load();
    // Writes everything and flushes the store; false when the settings could not be written
    // (the previous save then stays intact on disk).
    bool save();

    // Offers the disc counts of a won game on `level` (1..100), in either order, as the
    // level's best win.
    void setDisk(int level, int a, int b);
    // Stars of the level's best win; 0 when never won.
    int getStar(int level) const;
    // Stars of any pair of disc counts, in either order.
    static int calcStar(int a, int b);
    // Stars of the levels cleared so far (1 up to, not including, the highest unlocked).
    int getStarAll() const;

    // The finished-games counter, through its mask.
    int getGames() const { return games ^ my::GAMES_MASK; }
    void setGames(int count) { games = count ^ my::GAMES_MASK; }
    void addGame();

    int highestLevel = 1;  // levels 1..highestLevel can be played (1..100)
    int currentLevel = 1;  // the level of the next or running game
    int colorToggle = 0;   // 0: the player takes black in the next game
    // Per level n: disk[2(n-1)] winner's and disk[2(n-1)+1] loser's disc count of the best
    // win; both 0 when never won.
    signed char disk[DISK_BYTES] = {};
    bool playedGame = false;     // a game scene was made in this run
    bool signInTried = false;    // the title's one automatic sign-in was made
    bool sound = true;           // effect sounds on
    int games = my::GAMES_MASK;  // finished games XOR the games mask

  private:
    GameData() = default;
    // A won game ends with a winner ahead of a loser and at most 64 discs on the board.
    static bool isPossibleWin(int winner, int loser);
    // One more than the run of won levels from level 1, at most 100.
    int levelFromWins() const;

    static GameData* s_pGameData;
};
