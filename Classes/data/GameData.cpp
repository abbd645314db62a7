#include "data/GameData.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/UserDefault.h"
#include "fw/Log.h"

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

GameData::GameData() : lastStored(stored()), base(lastStored), durableBase(lastStored) {}

GameData::Stored GameData::stored() const {
    Stored s{highestLevel, {}, getGames(), sound, signInTried};
    std::copy(disk, disk + DISK_BYTES, s.disk);
    return s;
}

void GameData::apply(const Stored& s) {
    highestLevel = s.highestLevel;
    std::copy(s.disk, s.disk + DISK_BYTES, disk);
    setGames(s.games);
    sound = s.sound;
    signInTried = s.signInTried;
}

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

    std::optional<int> found = store->findIntegerForKey(KEY_LEVEL);
    loadDisk(store);

    // An unmasked integer out of range is damage, and so is a level missing beside wins (a
    // save writes both). Every level below the highest unlocked one was won to unlock the
    // next, so the run of wins tells where the player stood.
    if (found && isLevel(*found)) {
        highestLevel = *found;
    } else if (!found) {
        highestLevel = std::max(highestLevel, levelFromWins());
        if (highestLevel > 1)
            fw::logTagged(fw::LogPriority::Warning, "progress",
                          "the highest level (%s) is missing; level %d follows from the wins",
                          KEY_LEVEL, highestLevel);
    } else {
        highestLevel = levelFromWins();
        fw::logTagged(fw::LogPriority::Warning, "progress",
                      "the highest level (%s) reads %d; level %d follows from the wins", KEY_LEVEL,
                      *found, highestLevel);
    }

    loadGames(store);

    sound = store->getBoolForKey(KEY_SOUND, sound);
    signInTried = store->getBoolForKey(KEY_SIGN_TRY, signInTried);
    lastStored = base = durableBase = stored();
}

void GameData::loadDisk(my::UserDefault* store) {
    using State = my::UserDefault::SizedData::State;
    my::UserDefault::SizedData record = store->getDataOfSize(KEY_DISK, DISK_BYTES);
    switch (record.state) {
        case State::Absent:
            return;
        case State::WrongSize:
            // A record of another size is no record of ours; keep what we have.
            fw::logTagged(fw::LogPriority::Warning, "progress",
                          "the best wins (%s) hold %zu bytes, not %d; ignored", KEY_DISK,
                          record.decodedSize, DISK_BYTES);
            return;
        case State::Unreadable:
            fw::logTagged(fw::LogPriority::Warning, "progress",
                          "the best wins (%s) cannot be decoded; no level's stars are loaded",
                          KEY_DISK);
            return;
        case State::Whole:
        case State::Partial:
            break;
    }
    std::string dropped;
    int droppedCount = 0;
    for (int i = 0; i < DISK_BYTES; i += 2) {
        auto winner = static_cast<signed char>(record.bytes[i]);
        auto loser = static_cast<signed char>(record.bytes[i + 1]);
        bool known = record.sound[i] && record.sound[i + 1];
        // A pair no game can end with is damage: that level counts as never won.
        bool kept = known && isPossibleWin(winner, loser);
        disk[i] = kept ? winner : 0;
        disk[i + 1] = kept ? loser : 0;
        if (kept || (known && winner == 0 && loser == 0)) continue;
        ++droppedCount;
        dropped += (dropped.empty() ? "" : " ") + std::to_string(i / 2 + 1) +
                   (known ? "(" + std::to_string(winner) + "-" + std::to_string(loser) + ")"
                          : "(unreadable)");
    }
    if (record.state == State::Partial)
        fw::logTagged(fw::LogPriority::Warning, "progress",
                      "the best wins (%s) have %d damaged characters; the levels they do not "
                      "touch are kept",
                      KEY_DISK, record.damaged);
    if (droppedCount > 0)
        fw::logTagged(fw::LogPriority::Warning, "progress",
                      "dropped the best wins of %d levels, now never won: %s", droppedCount,
                      dropped.c_str());
}

void GameData::loadGames(my::UserDefault* store) {
    // The two copies must agree. A copy that is missing, negative or beyond what anyone can
    // have played is damage; then the other copy alone is believed.
    setGames(0);
    std::optional<int> copies[2] = {store->findIntegerForKey(KEY_GAMES1),
                                    store->findIntegerForKey(KEY_GAMES2)};
    if (!copies[0] && !copies[1]) return;  // never saved
    bool good[2];
    for (int i = 0; i < 2; ++i) good[i] = copies[i] && *copies[i] >= 0 && *copies[i] <= MOST_GAMES;
    auto describe = [&](int i) {
        return copies[i] ? std::to_string(*copies[i]) : std::string("missing");
    };
    if (good[0] && good[1] && *copies[0] == *copies[1]) {
        setGames(*copies[0]);
    } else if (good[0] && good[1]) {
        fw::logTagged(fw::LogPriority::Warning, "progress",
                      "the games counters (%s, %s) disagree, %d and %d; neither can be told "
                      "right, the count starts again at 0",
                      KEY_GAMES1, KEY_GAMES2, *copies[0], *copies[1]);
    } else if (good[0] || good[1]) {
        int kept = good[0] ? 0 : 1;
        setGames(*copies[kept]);
        fw::logTagged(fw::LogPriority::Warning, "progress",
                      "the games counter %s is damaged (%s); kept %d from %s",
                      kept == 0 ? KEY_GAMES2 : KEY_GAMES1, describe(1 - kept).c_str(),
                      *copies[kept], kept == 0 ? KEY_GAMES1 : KEY_GAMES2);
    } else {
        fw::logTagged(fw::LogPriority::Warning, "progress",
                      "both games counters are damaged (%s, %s); the count starts again at 0",
                      describe(0).c_str(), describe(1).c_str());
    }
}

GameData::Stored GameData::readForMerge(my::UserDefault& file, const Stored& base) {
    Stored s = base;
    if (std::optional<int> level = file.findIntegerForKey(KEY_LEVEL); level && isLevel(*level))
        s.highestLevel = *level;
    my::UserDefault::SizedData record = file.getDataOfSize(KEY_DISK, DISK_BYTES);
    using State = my::UserDefault::SizedData::State;
    if (record.state == State::Whole || record.state == State::Partial) {
        for (int i = 0; i < DISK_BYTES; i += 2) {
            auto winner = static_cast<signed char>(record.bytes[i]);
            auto loser = static_cast<signed char>(record.bytes[i + 1]);
            if (record.sound[i] && record.sound[i + 1] && isPossibleWin(winner, loser)) {
                s.disk[i] = winner;
                s.disk[i + 1] = loser;
            }
        }
    }
    std::optional<int> copies[2] = {file.findIntegerForKey(KEY_GAMES1),
                                    file.findIntegerForKey(KEY_GAMES2)};
    auto good = [&](int i) { return copies[i] && *copies[i] >= 0 && *copies[i] <= MOST_GAMES; };
    if (good(0) && good(1) && *copies[0] == *copies[1])
        s.games = *copies[0];
    else if (good(0) != good(1))
        s.games = *copies[good(0) ? 0 : 1];
    if (std::optional<int> on = file.findIntegerForKey(KEY_SOUND)) s.sound = *on != 0;
    if (std::optional<int> tried = file.findIntegerForKey(KEY_SIGN_TRY))
        s.signInTried = *tried != 0;
    return s;
}

GameData::Stored GameData::merge(const Stored& base, const Stored& ours, const Stored& theirs) {
    Stored m = theirs;
    m.highestLevel = std::max(ours.highestLevel, theirs.highestLevel);
    for (int i = 0; i < DISK_BYTES; i += 2) {
        if (isBetterWin(ours.disk[i], ours.disk[i + 1], theirs.disk[i], theirs.disk[i + 1])) {
            m.disk[i] = ours.disk[i];
            m.disk[i + 1] = ours.disk[i + 1];
        }
    }
    // Only the games this run finished since the base are its own to add.
    long own = std::max(0L, static_cast<long>(ours.games) - base.games);
    m.games = static_cast<int>(std::min<long>(INT_MAX, theirs.games + own));
    if (ours.sound != base.sound) m.sound = ours.sound;
    if (ours.signInTried != base.signInTried) m.signInTried = ours.signInTried;
    return m;
}

void GameData::write(my::UserDefault* store) const {
    store->setIntegerForKey(KEY_LEVEL, highestLevel);
    store->setDataForKey(KEY_DISK, std::vector<uint8_t>(disk, disk + DISK_BYTES));
    int count = getGames();
    store->setIntegerForKey(KEY_GAMES1, count);
    store->setIntegerForKey(KEY_GAMES2, count);
    store->setBoolForKey(KEY_SOUND, sound);
    store->setBoolForKey(KEY_SIGN_TRY, signInTried);
}

bool GameData::save() {
    my::UserDefault* store = my::UserDefault::getInstance();
    bool fromReplaced = false;
    Stored theirs{};
    bool saved = store->flush([&](my::UserDefault& file, bool replaced) {
        // A store replaced by another writer holds none of what this run flushed but did not
        // yet make lasting.
        const Stored& from = replaced ? durableBase : base;
        theirs = readForMerge(file, from);
        apply(merge(from, stored(), theirs));
        write(store);
        fromReplaced = replaced;
    });
    // Whether or not the write succeeded, this run's state now grows from theirs.
    if (fromReplaced) base = durableBase = theirs;
    lastStored = stored();
    if (saved) {
        base = lastStored;
        if (durableOnFlush) durableBase = base;
    }
    return saved;
}

bool GameData::refresh() {
    my::UserDefault* store = my::UserDefault::getInstance();
    return store->refresh([this](my::UserDefault& file, bool) {
        Stored theirs = readForMerge(file, durableBase);
        apply(merge(durableBase, stored(), theirs));
        // What this run adds to theirs is still to be saved.
        lastStored = base = durableBase = theirs;
    });
}

bool GameData::saveIfChanged() {
    return stored() == lastStored || save();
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
    bool replace = isBetterWin(winner, loser, pair[0], pair[1]);
    if (replace) {
        pair[0] = static_cast<signed char>(winner);
        pair[1] = static_cast<signed char>(loser);
    }
}

bool GameData::isBetterWin(int winner, int loser, int storedWinner, int storedLoser) {
    if (winner == 0 && loser == 0) return false;  // never won
    if (loser == 0) return true;  // wiping the opponent out always counts as the best
    if (storedWinner == 0 && storedLoser == 0) return true;
    // A stored wipe-out is kept against any other win, even one of a larger margin:
    // otherwise a level could drop from three stars to one by being won again.
    if (storedLoser == 0) return false;
    return storedWinner - storedLoser < winner - loser;  // a tie keeps the older win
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
