/*
 * Checks how my::UserDefault keeps values in fw::Settings: the magnitude of a key's hash gives
 * both the stored name and the XOR mask for integers, while texts and byte buffers are stored as
 * encoded letters. The reference functions work out names and masks separately for comparison.
 * Several tests write through the store and inspect the raw entry in Settings, or plant a raw
 * entry and read it through the store. Values have to be flushed before restart() or
 * destroyInstance() if they are to be read afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/UserDefault.h"
#include "fw/Settings.h"

namespace {

// The hash written out independently: value * multiplier + signed byte, 32-bit wrap.
int32_t referenceHash(const std::string& key) {
    // The % operator keeps the sign of its left operand, so a negative remainder is lifted by
    // 2^32. For the single byte 0x9f the sum is -97, which becomes 4294967199 here and -97 again
    // in the final cast.
    int64_t value = 0;
    for (char c : key) {
        value =
            (value * my::KEY_HASH_MULTIPLIER + static_cast<signed char>(c)) % (int64_t{1} << 32);
        if (value < 0) value += int64_t{1} << 32;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

uint32_t referenceMask(const std::string& key) {
    // Widened before the negation, because the magnitude of -2147483648 fits uint32_t but not
    // int32_t.
    int64_t hash = referenceHash(key);
    return static_cast<uint32_t>(hash < 0 ? -hash : hash);
}

std::string referenceName(const std::string& key) {
    // The cast keeps the low 32 bits of the sum, so a carry is dropped and the name stays at nine
    // characters, which fit the buffer with their terminator.
    char name[16];
    std::snprintf(name, sizeof name, "k%08x",
                  static_cast<unsigned>(referenceMask(key) + my::NAME_ADDEND));
    return name;
}

// "k" and eight lowercase hex digits.
bool isStoredName(const std::string& name) {
    return name.size() == 9 && name[0] == 'k' &&
           name.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

using Store = DataTest;

TEST_F(Store, NamesAndMasksFollowTheKeyHash) {
    my::UserDefault* store = my::UserDefault::getInstance();
    // Bytes from 0x80 up are negative as signed char, so these keys would hash differently if
    // bytes were read as unsigned.
    for (std::string key :
         {"", "a", "drk_level", "drk_disk", "drk_games1", "\x80\xff\x7f",
          "\xe3\x83\xac\xe3\x83\x99\xe3\x83\xab", "a rather longer key than most"}) {
        std::string name = store->getKeyName(key.c_str());
        EXPECT_EQ(name, referenceName(key)) << key;
        EXPECT_TRUE(isStoredName(name)) << name;
        // Masking is an XOR: masking 0 gives the mask itself, and masking twice gives 12345 back.
        EXPECT_EQ(static_cast<uint32_t>(store->getMaskInteger(key.c_str(), 0)), referenceMask(key));
        EXPECT_EQ(store->getMaskInteger(key.c_str(), store->getMaskInteger(key.c_str(), 12345)),
                  12345);
    }
}

// Saved progress is read back with these; they must never change.
TEST_F(Store, StoredNamesOfTheGameKeysAreFixed) {
    my::UserDefault* store = my::UserDefault::getInstance();
    // The names are spelled out because referenceName() uses the store's own constants and would
    // follow a change to them. From drk_games1 to drk_games2 the hash rises by one, yet the name
    // falls from ...645 to ...644: the hash is negative, so its magnitude shrinks.
    const struct {
        const char* key;
        const char* name;
    } cases[] = {{"drk_level", "kbf54cea1"},  {"drk_disk", "kc30a1e28"},
                 {"drk_games1", "kbb8ec645"}, {"drk_games2", "kbb8ec644"},
                 {"drk_sound", "kf5b13fb4"},  {"drk_signtry", "kf39fbdbb"}};
    std::set<std::string> names;
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(store->getKeyName(c.key)), c.name) << c.key;
        names.insert(store->getKeyName(c.key));
    }
    EXPECT_EQ(names.size(), std::size(cases)) << "each key has a name of its own";
}

TEST_F(Store, EmptyKeyIsStoredUnmasked) {
    // The hash of no bytes is 0, so the name is the addend alone, the mask is 0, and 4711 ^ 0
    // stays 4711.
    my::UserDefault* store = my::UserDefault::getInstance();
    char expected[16];
    std::snprintf(expected, sizeof expected, "k%08x", static_cast<unsigned>(my::NAME_ADDEND));
    EXPECT_EQ(std::string(store->getKeyName("")), expected);
    EXPECT_EQ(store->getMaskInteger("", 4711), 4711);
    store->setIntegerForKey("", 4711);
    EXPECT_EQ(fw::Settings::getInstance()->getInteger(expected, 0), 4711);
}

TEST_F(Store, KeysWithOppositeHashesShareNameAndMask) {
    my::UserDefault* store = my::UserDefault::getInstance();
    // One-byte keys hash to the byte itself: 'a' is 97, 0x9f is -97.
    const char* a = "a";
    const char* b = "\x9f";
    EXPECT_EQ(std::string(store->getKeyName(a)), std::string(store->getKeyName(b)));
    EXPECT_EQ(store->getMaskInteger(a, 0), 97);
    EXPECT_EQ(store->getMaskInteger(b, 0), 97);
    // Both keys lead to one entry, so the second write replaces the 5. A new key must therefore
    // not share its hash magnitude with one in use.
    store->setIntegerForKey(a, 5);
    store->setIntegerForKey(b, 6);
    EXPECT_EQ(store->getIntegerForKey(a, 0), 6);
}

TEST_F(Store, IntegersAndBooleansAreMaskedInTheSettings) {
    my::UserDefault* store = my::UserDefault::getInstance();
    const char* key = "drk_level";
    int mask = store->getMaskInteger(key, 0);
    // With a mask of 0 the stored and the plain value would be equal, and the checks below would
    // not show any masking.
    ASSERT_NE(mask, 0);
    for (int value : {0, 1, -1, 37, 100, INT_MAX, INT_MIN}) {
        store->setIntegerForKey(key, value);
        EXPECT_EQ(fw::Settings::getInstance()->getInteger(store->getKeyName(key), 0), value ^ mask);
        // The default 9 is not among the tested values, so a read that misses the entry cannot
        // pass.
        EXPECT_EQ(store->getIntegerForKey(key, 9), value);
    }
    for (bool value : {true, false}) {
        store->setBoolForKey("drk_sound", value);
        EXPECT_EQ(fw::Settings::getInstance()->getInteger(store->getKeyName("drk_sound"), 0),
                  (value ? 1 : 0) ^ store->getMaskInteger("drk_sound", 0));
        EXPECT_EQ(store->getBoolForKey("drk_sound", !value), value);
    }
    // Any other stored integer reads as true.
    fw::Settings::getInstance()->setInteger(store->getKeyName("drk_sound"),
                                            store->getMaskInteger("drk_sound", 42));
    EXPECT_TRUE(store->getBoolForKey("drk_sound", false));
}

TEST_F(Store, AbsentNamesGiveTheDefaults) {
    my::UserDefault* store = my::UserDefault::getInstance();
    // A default comes back as given, without the XOR that a stored integer goes through.
    for (int value : {0, 1, -5, INT_MIN})
        EXPECT_EQ(store->getIntegerForKey("nothing", value), value);
    EXPECT_TRUE(store->getBoolForKey("nothing", true));
    EXPECT_FALSE(store->getBoolForKey("nothing", false));
    EXPECT_EQ(store->getFloatForKey("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store->getDoubleForKey("nothing", -0.125), -0.125);
    EXPECT_EQ(store->getStringForKey("nothing", "hello"), "hello");
    EXPECT_EQ(store->getStringForKey("nothing", ""), "");
    // A byte buffer never written is empty, whatever the default.
    EXPECT_TRUE(store->getDataForKey("nothing", {1, 2, 3}).empty());
}

TEST_F(Store, ValuesSurviveAFlushAndANewProcess) {
    const std::string text = "line one\nzwei \xe3\x81\x82 <&\"'>";
    std::vector<uint8_t> bytes(200);
    // 37 is odd, so the 200 bytes all differ; i = 7 gives 270, kept as 14.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    {
        my::UserDefault* store = my::UserDefault::getInstance();
        store->setIntegerForKey("int", -123456789);
        store->setBoolForKey("bool", true);
        store->setFloatForKey("float", 0.1f);
        store->setDoubleForKey("double", 1.0 / 3);
        store->setStringForKey("text", text);
        store->setStringForKey("empty text", "");
        store->setDataForKey("data", bytes);
        store->setDataForKey("empty data", {});
        ASSERT_TRUE(store->flush());
    }
    // The flush above has to succeed first, since the values are read back from what it wrote. The
    // instance is fetched anew afterwards.
    restart();
    my::UserDefault* store = my::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("int", 0), -123456789);
    EXPECT_TRUE(store->getBoolForKey("bool", false));
    EXPECT_EQ(store->getFloatForKey("float", 0), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double", 0), 1.0 / 3);
    EXPECT_EQ(store->getStringForKey("text", "x"), text);
    // The default "x" tells a stored empty text from an absent one.
    EXPECT_EQ(store->getStringForKey("empty text", "x"), "");
    EXPECT_EQ(store->getDataForKey("data", {}), bytes);
    EXPECT_TRUE(store->getDataForKey("empty data", {9}).empty());

    // The file shows nothing but hashed names, and no value in the clear.
    std::string file = readSettingsFile();
    std::vector<SettingsEntry> entries = parseSettings(file);
    // The empty text and the empty buffer have entries too, so eight writes give eight.
    EXPECT_EQ(entries.size(), 8u);
    for (const SettingsEntry& e : entries) EXPECT_TRUE(isStoredName(e.key)) << e.key;
    for (const char* clear : {"line", "zwei", "empty", "-123456789"})
        EXPECT_EQ(file.find(clear), std::string::npos) << clear;
}

TEST_F(Store, TextsAreStoredInTheStoreLetters) {
    my::UserDefault* store = my::UserDefault::getInstance();
    store->setDataForKey("drk_disk", std::vector<uint8_t>(200, 0));
    std::string stored = fw::Settings::getInstance()->getString(store->getKeyName("drk_disk"));
    // 200 bytes are 66 groups of three and two bytes over. That makes 67 groups of four letters,
    // 268 in all, the last ending in a single "=". Three zero bytes become four times the first
    // letter.
    EXPECT_EQ(stored.size(), 268u);
    EXPECT_EQ(stored.back(), '=');
    EXPECT_EQ(stored.find('='), 267u);
    EXPECT_EQ(stored.substr(0, 4), std::string(4, my::alphabet[0]));
}

TEST_F(Store, UndecodableTexts) {
    my::UserDefault* store = my::UserDefault::getInstance();
    // A single letter before "=" cannot be decoded: a byte-buffer read keeps its default,
    // a text read gives the stored text as it is.
    std::string broken = std::string(1, my::alphabet[5]) + "=";
    fw::Settings::getInstance()->setString(store->getKeyName("data"), broken);
    fw::Settings::getInstance()->setString(store->getKeyName("text"), broken);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(store->getDataForKey("data", {7, 8}), (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(store->getStringForKey("text", "default"), broken);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();

    // Letters outside the alphabet are skipped: such a text decodes to nothing.
    fw::Settings::getInstance()->setString(store->getKeyName("data"), "!!!!");
    EXPECT_TRUE(store->getDataForKey("data", {7, 8}).empty());
}

TEST_F(Store, DestroyingTheStoreDropsTheSettingsObject) {
    my::UserDefault* store = my::UserDefault::getInstance();
    store->setIntegerForKey("kept", 1);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("unflushed", 1);
    // The value set after the flush is lost here, which shows that the settings are read from the
    // file again and not kept in memory.
    my::UserDefault::destroyInstance();
    EXPECT_EQ(my::UserDefault::getInstance()->getIntegerForKey("kept", 0), 1);
    EXPECT_EQ(my::UserDefault::getInstance()->getIntegerForKey("unflushed", 0), 0);
}

}  // namespace
