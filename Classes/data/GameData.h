// The player's progress and preferences, kept in memory for every screen to read and change
// and written to the store by save(): at the end of each game, on going to the background,
// at the end, and by saveIfChanged() after a frame that changed what is stored.
#pragma once

#include <cstdint>

#include "data/StoreConstants.h"

namespace my {
class UserDefault;
}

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
    // Saves only when a stored value differs from what was last loaded or saved: the screens
    // change the fields directly, and a kill must not take those changes with it. A failed
    // save is not tried again until something changes once more. True when nothing failed.
    bool saveIfChanged();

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
    // The title's icon advertisements are created once per run, on the first entry to any
    // title, with the provider chosen then: the Astrsk icon, or the nend rows.
    bool iconsSetUp = false;
    bool astrskIcon = false;
    bool signInTried = false;    // the title's one automatic sign-in was made
    bool sound = true;           // effect sounds on
    int games = my::GAMES_MASK;  // finished games XOR the games mask

  private:
    // What save() writes, to tell whether anything changed.
    struct Stored {
        int highestLevel;
        signed char disk[DISK_BYTES];
        int games;
        bool sound, signInTried;
        bool operator==(const Stored&) const = default;
    };

    GameData();
    Stored stored() const;
    // The parts of load() that keep what can be trusted of a damaged value, and log the rest.
    void loadDisk(my::UserDefault* store);
    void loadGames(my::UserDefault* store);

    // More finished games than anyone can have played (years of nothing else): damage.
    static constexpr int MOST_GAMES = 10000000;
    // A won game ends with a winner ahead of a loser and at most 64 discs on the board.
    static bool isPossibleWin(int winner, int loser);
    // One more than the run of won levels from level 1, at most 100.
    int levelFromWins() const;

    Stored lastStored;

    static GameData* s_pGameData;
};
