// The player's progress and preferences, kept in memory for every screen to read and change
// and written to the store by save(): at the end of each game, on going to the background,
// at the end, and by saveIfChanged() after a frame that changed what is stored.
//
// Another process (a second window, another tab of the page) may play on the same store.
// Every save therefore merges with what the store holds at that moment, and refresh() takes
// in what others saved: the highest unlocked level and each level's best win never go down,
// the games count adds this run's own games to the stored count, and for the sound switch and
// the sign-in flag the latest change wins.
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
    // Merges with the store, writes everything and flushes it; false when the settings could
    // not be written (the previous save then stays intact on disk).
    bool save();
    // Takes in what another writer saved since this run last read or wrote the store, without
    // writing (what this run adds is written by the next save). True when anything came in.
    bool refresh();
    // For a store that reaches lasting storage only after a flush (the page's): the state of
    // the last flush has reached it, so a store replaced later by another writer's holds it.
    void markDurable() { durableBase = base; }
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
    // False where a flush is not yet lasting (see markDurable).
    bool durableOnFlush = true;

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
    void apply(const Stored& s);
    // What another writer's file holds: a value missing or not of a kind this game writes is
    // no news, and `base`'s stands.
    static Stored readForMerge(my::UserDefault& file, const Stored& base);
    // Ours and theirs, both grown from `base`.
    static Stored merge(const Stored& base, const Stored& ours, const Stored& theirs);
    void write(my::UserDefault* store) const;
    // Whether the win (winner, loser) is better than the stored pair for a level's record.
    static bool isBetterWin(int winner, int loser, int storedWinner, int storedLoser);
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
    Stored base;         // what the store held when this run last read or wrote it
    Stored durableBase;  // ... and what of that is known to have reached lasting storage

    static GameData* s_pGameData;
};
