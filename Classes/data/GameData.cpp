#include "data/GameData.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "data/UserDefault.h"

namespace {

const char* const KEY_LEVEL = "drk_level";
const char* const KEY_DISK = "drk_disk";
const char* const KEY_GAMES1 = "drk_games1";
const char* const KEY_GAMES2 = "drk_games2";
const char* const KEY_SOUND = "drk_sound";
const char* const KEY_SIGN_TRY = "drk_signtry";

bool isLevel(int level) {
    return level >= 1 && level <= GameData::LEVEL_COUNT;
}

}  // namespace

GameData* GameData::s_pGameData = nullptr;

GameData* GameData::getInstance() {
    if (!s_pGameData) s_pGameData = new GameData();
    return s_pGameData;
}

void GameData::destroyInstance() {
    delete s_pGameData;
    s_pGameData = nullptr;
}

bool GameData::isPossibleWin(int winner, int loser) {
    return loser >= 0 && loser < winner && winner + loser <= 64;
}

int GameData::levelFromWins() const {
    int level = 1;
    while (level < LEVEL_COUNT && disk[2 * (level - 1)] != 0) ++level;
    return level;
}

void GameData::load() {
    my::UserDefault* store = my::UserDefault::getInstance();

    int level = store->getIntegerForKey(KEY_LEVEL, highestLevel);

    // A record of another size is no record of ours; keep what we have.
    std::vector<uint8_t> record = store->getDataForKey(KEY_DISK, {});
    if (record.size() == static_cast<size_t>(DISK_BYTES)) {
        for (int i = 0; i < DISK_BYTES; i += 2) {
            auto winner = static_cast<signed char>(record[i]);
            auto loser = static_cast<signed char>(record[i + 1]);
            // A pair no game can end with is damage: that level counts as never won.
            bool kept = isPossibleWin(winner, loser);
            disk[i] = kept ? winner : 0;
            disk[i + 1] = kept ? loser : 0;
        }
    }

    // An unmasked integer out of range is damage. Every level below the highest unlocked one
    // was won to unlock the next, so the run of wins tells where the player stood.
    highestLevel = isLevel(level) ? level : levelFromWins();

    // The two copies must agree, and a count is never negative; otherwise start again at 0.
    setGames(0);
    int games1 = store->getIntegerForKey(KEY_GAMES1, 0);
    int games2 = store->getIntegerForKey(KEY_GAMES2, 0);
    if (games1 == games2 && games1 >= 0) setGames(games1);

    sound = store->getBoolForKey(KEY_SOUND, sound);
    signInTried = store->getBoolForKey(KEY_SIGN_TRY, signInTried);
}

bool GameData::save() {
    my::UserDefault* store = my::UserDefault::getInstance();
    store->setIntegerForKey(KEY_LEVEL, highestLevel);
    store->setDataForKey(KEY_DISK, std::vector<uint8_t>(disk, disk + DISK_BYTES));
    int count = getGames();
    store->setIntegerForKey(KEY_GAMES1, count);
    store->setIntegerForKey(KEY_GAMES2, count);
    store->setBoolForKey(KEY_SOUND, sound);
    store->setBoolForKey(KEY_SIGN_TRY, signInTried);
    return store->flush();
}

void GameData::addGame() {
    int count = getGames();
    if (count < INT_MAX) setGames(count + 1);
}

void GameData::setDisk(int level, int a, int b) {
    int winner = std::max(a, b), loser = std::min(a, b);
    // Only real results of a level that exists may become its record.
    if (!isLevel(level) || !isPossibleWin(winner, loser)) return;
    signed char* pair = disk + 2 * (level - 1);
    int storedWinner = pair[0], storedLoser = pair[1];
    bool replace;
    if (loser == 0) {
        replace = true;  // wiping the opponent out always counts as the best
    } else if (storedWinner == 0 && storedLoser == 0) {
        replace = true;
    } else if (storedLoser == 0) {
        // A stored wipe-out is kept against any other win, even one of a larger margin:
        // otherwise a level could drop from three stars to one by being won again.
        replace = false;
    } else {
        replace = storedWinner - storedLoser < winner - loser;  // a tie keeps the older win
    }
    if (replace) {
        pair[0] = static_cast<signed char>(winner);
        pair[1] = static_cast<signed char>(loser);
    }
}

int GameData::calcStar(int a, int b) {
    int winner = std::max(a, b), loser = std::min(a, b);
    if (loser == 0) return 3;
    int margin = winner - loser;
    if (margin >= 18) return 3;
    if (margin >= 12) return 2;
    return 1;
}

int GameData::getStar(int level) const {
    if (!isLevel(level)) return 0;
    const signed char* pair = disk + 2 * (level - 1);
    if (pair[0] == 0) return 0;
    if (pair[1] == 0) return 3;
    return calcStar(pair[0], pair[1]);
}

int GameData::getStarAll() const {
    // A cleared level always holds its win; one that does not (its record was damaged)
    // earns nothing rather than the three stars of an empty pair.
    int total = 0;
    int end = std::min(highestLevel, LEVEL_COUNT + 1);
    for (int level = 1; level < end; ++level) total += getStar(level);
    return total;
}
