/*
 * Proves that a sealed texture archive can be opened again, that its bytes keep a fixed layout,
 * and that a wrong key or changed byte gives a definite error. The first tests pass the key to
 * seal and open directly. The texture cache takes no key argument, so the later tests first store
 * one through TextureArchive's static calls and then load files written by ArchiveStage. The last
 * test runs the archive tool as a separate process and opens its output with the framework, so
 * both must agree on format and key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;
using Result = TextureArchive::Result;

namespace {

const TextureArchive::Key kKey = {0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u};

// Bytes run 7, 8, 9 and so on; the counter is one byte wide, so after 255 it wraps to 0 (index
// 249) and any length works.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), static_cast<uint8_t>(7));
    return v;
}

TEST(TextureArchive, SealsAndOpensEveryLength) {
    for (size_t n : {0u, 1u, 7u, 8u, 9u, 1000u}) {
        std::vector<uint8_t> image = counting(n);
        std::vector<uint8_t> archive = TextureArchive::seal(image, kKey, 42);
        // The header takes 32 bytes and sealing adds no padding: an empty image gives 32 bytes,
        // 1000 bytes give 1032.
        EXPECT_EQ(archive.size(), 32 + n);
        // Very short images are left out because a sealed byte or two could equal the original by
        // chance; of the lengths above only 1000 gets here.
        if (n >= 16) {
            EXPECT_NE(std::vector<uint8_t>(archive.begin() + 32, archive.end()), image)
                << "the image is not stored in the clear";
        }
        std::vector<uint8_t> opened;
        EXPECT_EQ(TextureArchive::open(archive, kKey, opened), Result::Ok) << n;
        EXPECT_EQ(opened, image);
    }
}

TEST(TextureArchive, DifferentNoncesGiveDifferentArchives) {
    std::vector<uint8_t> image = counting(64);
    EXPECT_NE(TextureArchive::seal(image, kKey, 1), TextureArchive::seal(image, kKey, 2));
    // Sealing draws on nothing but its arguments, so a caller who wants different archives has to
    // pass different nonces.
    EXPECT_EQ(TextureArchive::seal(image, kKey, 1), TextureArchive::seal(image, kKey, 1));
}

// Archives already in the build's resources must keep opening: the layout is frozen.
TEST(TextureArchive, LayoutIsStable) {
    const std::vector<uint8_t> image = {'p', 'n', 'g'};
    std::vector<uint8_t> archive = TextureArchive::seal(image, kKey, 0x1122334455667788ull);
    ASSERT_EQ(archive.size(), 35u);
    // Magic, version, then the length at byte 8 and the nonce at byte 16, both lowest byte first:
    // 0x1122334455667788 starts with 0x88. Bytes 12 to 15 are zero here only as a gap, because the
    // checksum is compared on its own below.
    const uint8_t header[24] = {'R', 'V', 'T', 'X', 1,    0,    0,    0,    3,    0,    0,    0,
                                0,   0,   0,   0,   0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    uint32_t crc = TextureArchive::crc32(image);
    const std::string check = "123456789";
    EXPECT_EQ(TextureArchive::crc32(std::vector<uint8_t>(check.begin(), check.end())), 0xcbf43926u)
        << "the standard CRC-32 (as zlib's)";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(archive[i], header[i]) << i;
    // The checksum is taken over the image before sealing and is stored lowest byte first, so i =
    // 0 compares the low eight bits.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(archive[12 + i], static_cast<uint8_t>(crc >> (8 * i)));
    for (int i = 16; i < 24; ++i) EXPECT_EQ(archive[i], header[i]) << i;
    EXPECT_EQ(TextureArchive::crc32(std::vector<uint8_t>{}), 0u);
}

TEST(TextureArchive, AWrongKeyOrDamageFailsClearly) {
    std::vector<uint8_t> good = TextureArchive::seal(counting(100), kKey, 99);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&, TextureArchive::Key&)> spoil;
        Result expected;
    };
    // The image is 100 bytes long, so writing 101 at byte 8 promises one byte more than there is
    // (Truncated), while 99 leaves one over (Damaged, just like a trailing byte). A changed nonce
    // must read as a wrong key, not as damage. Twenty bytes with the magic intact count as cut
    // short, but no bytes at all are not an archive.
    const Case cases[] = {
        {"key part 0", [](auto&, auto& k) { k[0] ^= 1; }, Result::WrongKey},
        {"key part 3", [](auto&, auto& k) { k[3] ^= 0x80000000u; }, Result::WrongKey},
        {"magic", [](auto& a, auto&) { a[0] = 'X'; }, Result::NotAnArchive},
        {"version", [](auto& a, auto&) { a[4] = 2; }, Result::UnsupportedVersion},
        {"length too long", [](auto& a, auto&) { a[8] = 101; }, Result::Truncated},
        {"length too short", [](auto& a, auto&) { a[8] = 99; }, Result::Damaged},
        {"checksum", [](auto& a, auto&) { a[12] ^= 1; }, Result::Damaged},
        {"nonce", [](auto& a, auto&) { a[16] ^= 1; }, Result::WrongKey},
        {"key check", [](auto& a, auto&) { a[27] ^= 1; }, Result::WrongKey},
        {"first image byte", [](auto& a, auto&) { a[32] ^= 1; }, Result::Damaged},
        {"last image byte", [](auto& a, auto&) { a.back() ^= 0x40; }, Result::Damaged},
        {"cut short", [](auto& a, auto&) { a.pop_back(); }, Result::Truncated},
        {"header only", [](auto& a, auto&) { a.resize(20); }, Result::Truncated},
        {"empty", [](auto& a, auto&) { a.clear(); }, Result::NotAnArchive},
        {"trailing bytes", [](auto& a, auto&) { a.push_back(0); }, Result::Damaged},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copies, so one case's damage never reaches the next.
        std::vector<uint8_t> archive = good;
        TextureArchive::Key key = kKey;
        c.spoil(archive, key);
        // Starts with content, so the emptiness check below proves that a failing open clears the
        // output and does not merely leave it alone.
        std::vector<uint8_t> image = {1, 2, 3};
        EXPECT_EQ(TextureArchive::open(archive, key, image), c.expected) << c.what;
        EXPECT_TRUE(image.empty()) << c.what << ": nothing half-decoded is handed out";
    }
}

TEST(TextureArchive, TheKeyArrivesInFourParts) {
    // The stored key is shared by the whole process, so an earlier test may have left one behind.
    TextureArchive::clearKey();
    for (int i = 0; i < 4; ++i) {
        // Asked before each part is set, that is with none, one, two and three parts present: a
        // partial key must not count as a key.
        EXPECT_FALSE(TextureArchive::hasKey());
        TextureArchive::setKeyPart(i, kKey[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(TextureArchive::hasKey());
    EXPECT_EQ(TextureArchive::getKey(), kKey);
    TextureArchive::setKeyPart(4, 0);  // out of range: ignored
    EXPECT_EQ(TextureArchive::getKey(), kKey);
    TextureArchive::clearKey();
}

// A running harness with an empty scene and two files in its assets directory: a 16 by 16 blue PNG
// sealed with kKey, and the same PNG unsealed. The harness has to exist first, since it supplies
// the directory.
struct ArchiveStage {
    Harness h;
    Scene* scene;
    ArchiveStage() {
        std::vector<uint8_t> png = testassets::solidPngBytes(16, 16, {0, 0, 255, 255});
        testassets::writeFile(h.assetsDir() + "game.pvr.ccz", TextureArchive::seal(png, kKey, 5));
        // Has the archive extension but plain PNG content, for the case where the file and not the
        // key is at fault.
        testassets::writeFile(h.assetsDir() + "plain.ccz", png);
        h.runScene(scene = Scene::create());
    }
    Texture* load(const std::string& name) {
        return Director::getInstance()->getTextureCache()->load(name);
    }
};

TEST(TextureArchive, TheTextureCacheOpensArchivesWithTheKeyItWasGiven) {
    ArchiveStage s;
    for (int i = 0; i < 4; ++i) TextureArchive::setKeyPart(i, kKey[static_cast<size_t>(i)]);
    Sprite* sprite = Sprite::create("game.pvr.ccz");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setPosition(50, 50);
    s.scene->addChild(sprite);
    s.h.step();
    EXPECT_EQ(s.h.pixel(50, 50), Rgba(0, 0, 255));
}

TEST(TextureArchive, TheTextureCacheRefusesArchivesItCannotOpen) {
    struct Case {
        const char* what;
        bool setKey;
        uint32_t part0;
        const char* file;
        const char* reason;
    };
    // The last case keeps the right first part, so the file alone can cause the refusal. In the
    // first case the part is not used, because no key is set.
    const Case cases[] = {
        {"no key", false, 0, "game.pvr.ccz", "no decryption key"},
        {"wrong key", true, 0xdeadbeefu, "game.pvr.ccz", "wrong decryption key"},
        {"not an archive", true, kKey[0], "plain.ccz", "not a texture archive"},
    };
    for (const Case& c : cases) {
        ArchiveStage s;
        if (c.setKey) {
            TextureArchive::setKey(kKey);
            // Replaces one quarter of a complete key: 0xdeadbeef makes it wrong, kKey[0] leaves it
            // as it was.
            TextureArchive::setKeyPart(0, c.part0);
        }
        std::vector<std::string> errors;
        setLogHandler([&](LogPriority p, const std::string&, const std::string& text) {
            if (p == LogPriority::Error) errors.push_back(text);
        });
        EXPECT_EQ(s.load(c.file), nullptr) << c.what;
        // The handler refers to the local errors vector, so it is removed before the assertion
        // below can leave the test.
        setLogHandler(nullptr);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

TEST(TextureArchive, TheToolWritesArchivesTheFrameworkOpens) {
#ifndef REVERSI_ARCHIVE_TOOL
    GTEST_SKIP() << "the archive tool is not built";
#else
    ArchiveStage s;
    std::string dir = s.h.writableDir();
    // The same four words as kKey, written with a prefix, capitals and a line break, so the tool
    // has to accept all of these forms.
    testassets::writeFile(dir + "key", std::string("01234567 0x89ABCDEF fedcba98\n76543210\n"));
    // Only three of the four words, which the tool must turn down.
    testassets::writeFile(dir + "bad-key", std::string("01234567 89abcdef fedcba98\n"));
    testassets::writeFile(dir + "art.png", testassets::solidPngBytes(8, 8, {0, 255, 0, 255}));
    std::string tool = REVERSI_ARCHIVE_TOOL;
    auto run = [&](const std::string& args) {
        return std::system((tool + " " + args + " 2>/dev/null >/dev/null").c_str());
    };
    // Asserted, because the steps below read the archive made here.
    ASSERT_EQ(
        run("seal --key-file " + dir + "key " + dir + "art.png " + s.h.assetsDir() + "art.ccz"), 0);
    EXPECT_EQ(run("check --key-file " + dir + "key " + s.h.assetsDir() + "art.ccz"), 0);
    EXPECT_NE(run("check --key-file " + dir + "bad-key " + s.h.assetsDir() + "art.ccz"), 0);
    EXPECT_NE(run("seal " + dir + "art.png " + dir + "x.ccz"), 0) << "a key is required";
    ASSERT_EQ(
        run("open --key-file " + dir + "key " + s.h.assetsDir() + "art.ccz " + dir + "back.png"),
        0);
    EXPECT_EQ(testassets::readFile(dir + "back.png"), testassets::readFile(dir + "art.png"));

    std::vector<uint8_t> image;
    // Opening with kKey shows that the tool reads the key file's words in the same order as the
    // framework's key parts.
    EXPECT_EQ(TextureArchive::open(testassets::readFile(s.h.assetsDir() + "art.ccz"), kKey, image),
              Result::Ok);
    TextureArchive::setKey(kKey);
    EXPECT_NE(s.load("art.ccz"), nullptr);
#endif
}

}  // namespace
