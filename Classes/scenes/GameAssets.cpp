#include "scenes/GameAssets.h"

#include <cstdint>
#include <string_view>

#include "ai/ComputerPlayer.h"
#include "ai/DataStatus.h"
#include "engine/Engine.h"
#include "fw/Files.h"
#include "fw/FontFile.h"
#include "fw/Image.h"
#include "fw/Log.h"
#include "fw/PropertyList.h"
#include "fw/SpriteSheet.h"
#include "fw/Sha256.h"
#include "fw/TextureArchive.h"
#include "fw/Value.h"
#include "reversi/TextureKey.h"
#include "scenes/DataDigest.h"
#include "scenes/GameSound.h"

namespace {

constexpr const char* DATA_FILE = "title.ccz";
constexpr const char* FONT_FILE = "fonts/gjgb.ttf";
constexpr const char* SHEET_TEXTURE = "game.pvr.ccz";
constexpr const char* STRING_TABLES[] = {"string/string_en.plist", "string/string_ja.plist"};

constexpr const char* REQUIRED_FILES[] = {
    DATA_FILE,
    "game.plist",
    SHEET_TEXTURE,
    "Game.plist",
    FONT_FILE,
    "string/string_en.plist",
    "string/string_ja.plist",
};
// The nine-slice boxes, rect%d.png and frame%d.png, in their ten steps.
constexpr int BOX_STEPS[] = {32, 64, 96, 128, 192, 256, 320, 384, 448, 512};

// Every text the screens ask for, with the numbers (%d) each one formats: a missing text is
// a blank caption, a changed conversion would read arguments that are not there.
struct TextKey {
    const char* key;
    int numbers;
};
constexpr TextKey TEXT_KEYS[] = {
    {"title", 0},     {"title_level", 0}, {"level", 1},        {"play", 0},
    {"ranking", 0},   {"recommend", 0},   {"level_select", 0}, {"home", 0},
    {"undo", 0},      {"pass", 0},        {"undo_error", 0},   {"destory_game", 0},
    {"tweet_win", 3}, {"tweet_draw", 3},  {"tweet_lose", 3},   {"win", 0},
    {"lose", 0},      {"draw", 0},        {"level_up", 2},     {"today_recommend", 0},
    {"tweet", 0},     {"ok", 0},          {"yes", 0},          {"no", 0},
    {"ranking_level", 0}, {"ranking_stars", 0}, {"ranking_games", 0}, {"ranking_none", 0},
    {"quit_app", 0},      {"no_recommend", 0},
};

// The frames the screens take from each sheet: game.plist for every screen, Game.plist for
// the play screen, both cut from the one texture archive. The play screen finds the texture
// by the name its sheet gives.
struct Sheet {
    const char* plist;
    bool namesTexture;
    std::vector<const char*> frames;
};
const Sheet SHEETS[] = {
    {"game.plist",
     false,
     {"circle.png", "disk_black.png", "disk_count_black.png", "disk_count_white.png",
      "disk_white.png", "flip.png", "icon_arrow.png", "icon_home.png", "icon_lock.png",
      "icon_tweet.png", "icon_undo.png", "se_off.png", "se_on.png", "star1.png", "star2.png",
      "star3.png"}},
    {"Game.plist",
     true,
     {"circle.png", "disk_black.png", "disk_count_black.png", "disk_count_white.png",
      "disk_white.png", "flip.png", "icon_home.png", "icon_undo.png"}},
};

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

void damaged(const std::string& what, const std::string& name, const std::string& why,
             std::vector<std::string>& out) {
    out.push_back(what + " " + name + " is damaged: " + why + " (" +
                  fw::Files::getInstance()->fullPath(name) + ")");
}

// Appends the code points of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); false at the first bad sequence.
bool decodeUtf8(std::string_view text, std::u32string& out) {
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int extra = lead < 0x80         ? 0
                          : (lead >> 5) == 6  ? 1
                          : (lead >> 4) == 14 ? 2
                          : (lead >> 3) == 30 ? 3
                                              : -1;
        if (extra < 0 || text.size() - at <= static_cast<size_t>(extra)) return false;
        char32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
            if ((next >> 6) != 2) return false;
            c = c << 6 | (next & 0x3f);
        }
        constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < smallest[extra] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
        out += c;
        at += static_cast<size_t>(extra) + 1;
    }
    return true;
}

int countNumbers(const std::string& text, bool& onlyNumbers) {
    int numbers = 0;
    onlyNumbers = true;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == 'd')
            ++numbers;
        else
            onlyNumbers = false;
    }
    return numbers;
}

// A string table the screens can use: every text present, non-empty, well-formed UTF-8,
// with its numbers; the characters go to `characters` for the font check.
void checkStringTable(const char* name, std::u32string& characters, std::vector<std::string>& out) {
    fw::Value table;
    std::string error;
    if (!fw::PropertyList::load(name, table, &error))
        return damaged("the string table", name, error, out);
    if (table.getType() != fw::Value::Type::Dictionary)
        return damaged("the string table", name, "no dictionary of texts", out);
    std::u32string found;
    for (const TextKey& k : TEXT_KEYS) {
        const fw::Value* text = table.find(k.key);
        const std::string key = std::string("text '") + k.key + "' ";
        if (!text || text->getType() != fw::Value::Type::String)
            return damaged("the string table", name, key + "is missing", out);
        const std::string value = text->asString();
        bool onlyNumbers = false;
        if (value.empty()) return damaged("the string table", name, key + "is empty", out);
        if (!decodeUtf8(value, found))
            return damaged("the string table", name, key + "is no well-formed UTF-8", out);
        if (countNumbers(value, onlyNumbers) != k.numbers || !onlyNumbers)
            return damaged("the string table", name,
                           key + "should format " + std::to_string(k.numbers) + " number(s)", out);
    }
    characters += found;
}

// The archive opened with the app's key and its picture decoded; the size is that of the
// texture the sheets cut their frames from, 0 x 0 when it cannot be read.
void checkTextureArchive(int& width, int& height, std::vector<std::string>& out) {
    width = height = 0;
    const std::vector<std::uint8_t> bytes = fw::Files::getInstance()->readBytes(SHEET_TEXTURE);
    std::vector<std::uint8_t> image;
    const fw::TextureArchive::Result opened =
        fw::TextureArchive::open(bytes, reversi::TEXTURE_KEY, image);
    std::string error;
    if (opened != fw::TextureArchive::Result::Ok) {
        out.push_back(std::string("the texture archive ") + SHEET_TEXTURE +
                      " cannot be opened: " + fw::TextureArchive::describe(opened) + " (" +
                      fw::Files::getInstance()->fullPath(SHEET_TEXTURE) + ")");
    } else if (!fw::Image::decodes(image, &error, &width, &height)) {
        damaged("the texture archive", SHEET_TEXTURE, "its picture does not decode: " + error, out);
    }
}

// Each frame the screens use is there, usable, and inside the texture (when it could be
// read).
void checkSheet(const Sheet& sheet, int width, int height, std::vector<std::string>& out) {
    fw::Value list;
    fw::SpriteSheet frames;
    std::string error;
    if (!fw::PropertyList::load(sheet.plist, list, &error) ||
        !fw::SpriteSheet::read(list, frames, &error)) {
        return damaged("the sprite sheet", sheet.plist, error, out);
    }
    if (sheet.namesTexture && frames.textureFileName != SHEET_TEXTURE)
        return damaged("the sprite sheet", sheet.plist,
                       std::string("it does not name its texture ") + SHEET_TEXTURE, out);
    for (const char* name : sheet.frames) {
        const std::string said = std::string("frame ") + name + " ";
        if (const auto why = frames.unusable.find(name); why != frames.unusable.end())
            return damaged("the sprite sheet", sheet.plist, said + why->second, out);
        const auto frame = frames.frames.find(name);
        if (frame == frames.frames.end())
            return damaged("the sprite sheet", sheet.plist, said + "is missing", out);
        if (width > 0 && (frame->second.rect.maxX() > width || frame->second.rect.maxY() > height))
            return damaged("the sprite sheet", sheet.plist,
                           said + "lies outside its " + std::to_string(width) + "x" +
                               std::to_string(height) + " texture",
                           out);
    }
}

void checkDataFile(std::vector<std::string>& out) {
    const std::vector<std::uint8_t> bytes = fw::Files::getInstance()->readBytes(DATA_FILE);
    const std::string what = "the computer player's data";
    // The file format carries no check of its own: most damage still decodes into wrong
    // coefficients, so the file must be the one the build recorded.
    if (bytes.size() != DATA_FILE_BYTES) {
        return damaged(what, DATA_FILE,
                       std::to_string(bytes.size()) + " bytes, the build recorded " +
                           std::to_string(DATA_FILE_BYTES),
                       out);
    }
    if (const std::string digest = fw::Sha256::hex(bytes); digest != DATA_FILE_SHA256) {
        return damaged(what, DATA_FILE,
                       "its SHA-256 is " + digest + ", the build recorded " + DATA_FILE_SHA256, out);
    }
    // The recorded file decodes (the data tests check it), so what remains is the engine's
    // own start-up with it, memory above all.
    Engine::getInstance();
    if (computerPlayerStatus() != DataStatus::READY) {
        out.push_back(what + " " + DATA_FILE +
                      " cannot be used: " + describeStatus(computerPlayerStatus()) + " (" +
                      fw::Files::getInstance()->fullPath(DATA_FILE) + ")");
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

    // Each file is decoded as the screens will read it, so that damage is named here rather
    // than shown as an invisible box, text or caption.
    fw::Files* files = fw::Files::getInstance();
    for (int step : BOX_STEPS) {
        for (const char* pattern : {"rect%d.png", "frame%d.png"}) {
            char name[32];
            std::snprintf(name, sizeof name, pattern, step);
            std::string error;
            if (!fw::Image::decodes(files->readBytes(name), &error))
                damaged("the image", name, error, out);
        }
    }
    std::u32string characters;
    for (const char* table : STRING_TABLES) checkStringTable(table, characters, out);
    std::string error;
    if (!fw::FontFile::check(files->readBytes(FONT_FILE), characters, &error))
        damaged("the font", FONT_FILE, error, out);
    int width = 0, height = 0;
    checkTextureArchive(width, height, out);
    for (const Sheet& sheet : SHEETS) checkSheet(sheet, width, height, out);
    checkDataFile(out);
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
