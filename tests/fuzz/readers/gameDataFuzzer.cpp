// The player's progress comes from the settings file, which may hold anything. The input's
// lines are stored raw under the hashed names of the six progress values (level, best wins,
// the two games copies, sound, sign-in), so that the store's unmasking and decoding see every
// kind of damage; whatever they hold, the progress loaded is one the game can show.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/Files.h"
#include "fw/ReleasePool.h"
#include "fw/Settings.h"

namespace {

constexpr const char* STORED_KEYS[] = {"drk_level",  "drk_disk",  "drk_games1",
                                       "drk_games2", "drk_sound", "drk_signtry"};
constexpr int MAX_LEVEL = 100, MAX_STARS = 3;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

void useEmptyDirectory() {
    static const bool ready = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("reversi-progress-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        fw::Files::getInstance()->setWritableDir(d.string());
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    useEmptyDirectory();
    my::UserDefault::destroyInstance();
    my::UserDefault* store = my::UserDefault::getInstance();
    fw::Settings* settings = fw::Settings::getInstance();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* key : STORED_KEYS) {
        if (rest.empty()) break;
        const std::size_t end = rest.find('\n');
        const std::string_view value = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (value != "-") settings->setString(store->getKeyName(key), std::string(value));
    }
    GameData::destroyInstance();
    GameData* progress = GameData::getInstance();
    progress->load();
    require(progress->highestLevel >= 1 && progress->highestLevel <= MAX_LEVEL);
    require(progress->getGames() >= 0);
    for (int level = 1; level <= MAX_LEVEL; ++level) {
        const int stars = progress->getStar(level);
        require(stars >= 0 && stars <= MAX_STARS);
    }
    require(progress->getStarAll() >= 0 && progress->getStarAll() <= MAX_LEVEL * MAX_STARS);
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    fw::ReleasePool::instance().drain();
    return 0;
}
