#include "scenes/GameAssets.h"

#include <cstdint>
#include <cstdio>

#include "ai/ComputerPlayer.h"
#include "ai/DataStatus.h"
#include "ai/PackedData.h"
#include "engine/Engine.h"
#include "fw/Files.h"
#include "fw/Log.h"
#include "scenes/GameSound.h"
#include "scenes/TitleScene.h"

namespace {

constexpr const char* REQUIRED_FILES[] = {
    "title.ccz",
    "game.plist",
    "game.pvr.ccz",
    "Game.plist",
    "fonts/gjgb.ttf",
    "string/string_en.plist",
    "string/string_ja.plist",
};
// The nine-slice boxes, rect%d.png and frame%d.png, in their ten steps.
constexpr int BOX_STEPS[] = {32, 64, 96, 128, 192, 256, 320, 384, 448, 512};

std::string searchedDirs() {
    std::string dirs;
    for (const std::string& dir : fw::Files::getInstance()->getSearchDirs()) {
        if (!dirs.empty()) dirs += ", ";
        dirs += dir;
    }
    return dirs.empty() ? "(no directories)" : dirs;
}

void requireFile(const std::string& name, std::vector<std::string>& out) {
    if (!fw::Files::getInstance()->exists(name)) {
        out.push_back("missing " + name + " (looked in " + searchedDirs() + ")");
    }
}

}  // namespace

std::vector<std::string> GameAssets::problems() {
    std::vector<std::string> out;
    for (const char* name : REQUIRED_FILES) requireFile(name, out);
    for (int step : BOX_STEPS) {
        char name[32];
        std::snprintf(name, sizeof name, "rect%d.png", step);
        requireFile(name, out);
        std::snprintf(name, sizeof name, "frame%d.png", step);
        requireFile(name, out);
    }
    if (!out.empty()) return out;  // damage checks only make sense on files that exist

    if (!TitleScene::loadSheet()) {
        out.push_back(
            "the sprite sheet game.plist / game.pvr.ccz cannot be opened (damaged, or "
            "sealed with another key)");
    }
    std::vector<std::uint8_t> stream;
    const DataStatus unpacked =
        unpackDataFile(fw::Files::getInstance()->readBytes("title.ccz"), stream);
    Engine::getInstance();
    if (unpacked != DataStatus::READY) {
        out.push_back(std::string("the computer player's data title.ccz is damaged: ") +
                      describeStatus(unpacked) + " (" +
                      fw::Files::getInstance()->fullPath("title.ccz") + ")");
    } else if (computerPlayerStatus() != DataStatus::READY) {
        out.push_back(std::string("the computer player's data title.ccz cannot be used: ") +
                      describeStatus(computerPlayerStatus()) + " (" +
                      fw::Files::getInstance()->fullPath("title.ccz") + ")");
    }
    return out;
}

bool GameAssets::checkAtLaunch() {
    const std::vector<std::string> found = problems();
    for (const std::string& line : found) {
        fw::logTagged(fw::LogPriority::Error, "assets", "%s", line.c_str());
    }
    for (const char* effect : GameSound::ALL) {
        if (!fw::Files::getInstance()->exists(effect)) {
            fw::logTagged(fw::LogPriority::Warning, "assets", "missing %s: that sound stays silent",
                          effect);
        }
    }
    return found.empty();
}
