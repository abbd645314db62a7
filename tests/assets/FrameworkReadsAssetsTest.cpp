// The framework layer reads the assets as the game will: the sheets and string tables through
// its property-list reader.

#include <gtest/gtest.h>

#include <cstdio>

#include "AssetFiles.h"
#include "fw/PropertyList.h"

namespace {

// The game scene's frames; the title sheet lists these and the rest.
const char* const kGameFrames[] = {
    "disk_count_black.png", "disk_count_white.png", "icon_home.png",  "icon_undo.png",
    "circle.png",           "disk_black.png",       "disk_white.png", "flip.png",
};

// A parse failure is reported with EXPECT because ASSERT needs a function returning void. The
// value is returned even then, so callers check the type or the pointers from find before they use
// them.
fw::Value parsed(const std::string& name) {
    const std::vector<uint8_t> bytes = assets::readFile(assets::resourcePath(name));
    fw::Value value;
    std::string error;
    EXPECT_TRUE(fw::PropertyList::parse(std::string(bytes.begin(), bytes.end()), value, &error))
        << name << ": " << error;
    return value;
}

TEST(FrameworkPropertyList, ReadsEveryPlistWeShip) {
    for (const char* name :
         {"game.plist", "Game.plist", "string/string_en.plist", "string/string_ja.plist"})
        EXPECT_EQ(parsed(name).getType(), fw::Value::Type::Dictionary) << name;
    // The loader's line-break convention survives the reader: two characters, \ and n.
    const fw::Value en = parsed("string/string_en.plist");
    // Stops the test when the key is absent, since the next line dereferences what find returns.
    ASSERT_NE(en.find("destory_game"), nullptr);
    EXPECT_NE(en.find("destory_game")->asString().find("\\n"), std::string::npos);
}

TEST(FrameworkPropertyList, SheetsGiveEveryFrameInTheFormTheFrameCacheParses) {
    for (const char* name : {"game.plist", "Game.plist"}) {
        SCOPED_TRACE(name);
        const fw::Value sheet = parsed(name);
        const fw::Value* meta = sheet.find("metadata");
        ASSERT_NE(meta, nullptr);
        ASSERT_NE(meta->find("textureFileName"), nullptr);
        // Both sheets must name the same texture, since their frames are cut from one atlas.
        EXPECT_EQ(meta->find("textureFileName")->asString(), "game.pvr.ccz");
        const fw::Value* frames = sheet.find("frames");
        ASSERT_NE(frames, nullptr);
        for (const char* frameName : kGameFrames) {
            const fw::Value* entry = frames->find(frameName);
            ASSERT_NE(entry, nullptr) << frameName;
            float x, y, w, h, sw, sh;
            ASSERT_NE(entry->find("frame"), nullptr);
            // A space in the format matches any run of white space, even none, so
            // "{{2,3},{70,70}}" scans as well as a spaced form. A result of 4 means x, y, w and h
            // were all read.
            EXPECT_EQ(std::sscanf(entry->find("frame")->asString().c_str(),
                                  " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h),
                      4);
            ASSERT_NE(entry->find("sourceSize"), nullptr);
            EXPECT_EQ(std::sscanf(entry->find("sourceSize")->asString().c_str(), " { %f , %f }",
                                  &sw, &sh),
                      2);
            // Equal sizes mean that no empty border was trimmed off: a frame of 70 x 70 must also
            // state a source size of 70 x 70.
            EXPECT_EQ(std::pair(w, h), std::pair(sw, sh)) << frameName;
            // The entry must be present as well as false; a sheet that leaves it out fails here.
            ASSERT_NE(entry->find("rotated"), nullptr);
            EXPECT_FALSE(entry->find("rotated")->asBool());
        }
    }
}

}  // namespace
