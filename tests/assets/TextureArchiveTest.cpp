// The sealed atlas opens with the app's key and fails cleanly with any other key or when
// damaged.

#include <gtest/gtest.h>

#include <cstring>

#include "AssetFiles.h"
#include "fw/TextureArchive.h"
#include "reversi/TextureKey.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::vector<uint8_t> sealedAtlas() {
    return assets::readFile(assets::resourcePath("game.pvr.ccz"));
}

TEST(TextureArchive, OpensWithTheAppKeyIntoAPng) {
    std::vector<uint8_t> image;
    // Fatal, as are the size checks: memcmp below reads eight bytes of the image.
    ASSERT_EQ(fw::TextureArchive::open(sealedAtlas(), reversi::TEXTURE_KEY, image), fw::TextureArchive::Result::Ok);
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(std::memcmp(image.data(), kPngSignature, 8), 0);
    // Looks inside the PNG as well, so an atlas that was not written by the art tool fails even if
    // it decodes.
    EXPECT_EQ(assets::pngText(image, "Software"), "reversi_art (tools/art)");
}

TEST(TextureArchive, HidesTheImage) {
    std::vector<uint8_t> sealed = sealedAtlas();
    std::vector<uint8_t> image;
    // Opening it first proves that the bytes are a real archive; a file that could not be read
    // would otherwise pass the search below, having no markers in it.
    ASSERT_EQ(fw::TextureArchive::open(sealed, reversi::TEXTURE_KEY, image), fw::TextureArchive::Result::Ok);
    // Neither the PNG signature nor its chunk names show in the sealed bytes.
    const std::string text(sealed.begin(), sealed.end());
    for (const char* marker : {"IHDR", "IDAT", "tEXtSoftware", "reversi_art"})
        EXPECT_EQ(text.find(marker), std::string::npos) << marker;
}

TEST(TextureArchive, RefusesEveryOtherKeyAndGivesNoImage) {
    // Ends up with 13 keys: this one and twelve that differ from the app's key in a single bit,
    // the lowest, a middle and the highest of each of the four parts. A part or bit range left out
    // of the key check would show up here.
    std::vector<fw::TextureArchive::Key> wrong = {{0, 0, 0, 0}};
    for (size_t part = 0; part < 4; ++part)
        for (uint32_t bit : {0u, 17u, 31u}) {
            fw::TextureArchive::Key key = reversi::TEXTURE_KEY;
            key[part] ^= 1u << bit;
            wrong.push_back(key);
        }
    const std::vector<uint8_t> sealed = sealedAtlas();
    for (const fw::TextureArchive::Key& key : wrong) {
        // Starts with content on purpose: open must clear the output on failure, not just leave it
        // untouched.
        std::vector<uint8_t> image = {1, 2, 3};
        EXPECT_EQ(fw::TextureArchive::open(sealed, key, image), fw::TextureArchive::Result::WrongKey);
        EXPECT_TRUE(image.empty());
    }
}

TEST(TextureArchive, ReportsDamageInsteadOfDecodingGarbage) {
    const std::vector<uint8_t> sealed = sealedAtlas();
    // Makes sure that 20 bytes are a real cut and that the middle byte, changed below, lies at
    // index 32 or later.
    ASSERT_GT(sealed.size(), 64u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        fw::TextureArchive::Result expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, fw::TextureArchive::Result::NotAnArchive});
    // Eight bytes are fewer than in the cut header below, yet the answer must be NotAnArchive: the
    // opening bytes decide before the length does.
    cases.push_back({"a plain PNG", std::vector<uint8_t>(kPngSignature, kPngSignature + 8),
                     fw::TextureArchive::Result::NotAnArchive});
    cases.push_back(
        {"header cut", {sealed.begin(), sealed.begin() + 20}, fw::TextureArchive::Result::Truncated});
    cases.push_back({"image cut", {sealed.begin(), sealed.end() - 1}, fw::TextureArchive::Result::Truncated});
    Case flipped{"image byte changed", sealed, fw::TextureArchive::Result::Damaged};
    // Flips one bit and keeps the length, so only a check of the content can notice it.
    flipped.bytes[sealed.size() / 2] ^= 0x40;
    cases.push_back(flipped);
    // Extra bytes count as damage too and are not ignored, even though the image in front of them
    // is complete.
    Case longer{"bytes appended", sealed, fw::TextureArchive::Result::Damaged};
    longer.bytes.push_back(0);
    cases.push_back(longer);
    Case version{"unknown version", sealed, fw::TextureArchive::Result::UnsupportedVersion};
    // Only this byte changes, and the result must name the version, not report damage.
    version.bytes[4] = 2;
    cases.push_back(version);
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        EXPECT_EQ(fw::TextureArchive::open(c.bytes, reversi::TEXTURE_KEY, image), c.expected) << c.what;
        EXPECT_TRUE(image.empty()) << c.what;
    }
}

TEST(TextureArchive, SealingRoundTripsAndDependsOnlyOnTheContent) {
    // Thirteen bytes do not fill whole 32-bit words, so the round trip covers a partial tail. The
    // two inputs differ only in the last byte, which the nonce must therefore take into account.
    const std::vector<uint8_t> a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<uint8_t> b = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};
    const auto sealA = fw::TextureArchive::seal(a, reversi::TEXTURE_KEY, fw::TextureArchive::contentNonce(a));
    // The nonce comes from the content and not from a random source, so sealing the same image
    // again gives the same bytes.
    EXPECT_EQ(sealA, fw::TextureArchive::seal(a, reversi::TEXTURE_KEY, fw::TextureArchive::contentNonce(a)));
    EXPECT_NE(fw::TextureArchive::contentNonce(a), fw::TextureArchive::contentNonce(b));
    std::vector<uint8_t> out;
    ASSERT_EQ(fw::TextureArchive::open(sealA, reversi::TEXTURE_KEY, out), fw::TextureArchive::Result::Ok);
    EXPECT_EQ(out, a);
    // An empty image seals and opens too.
    const auto sealEmpty = fw::TextureArchive::seal({}, reversi::TEXTURE_KEY, 7);
    // The output still holds the 13 bytes from above, so finding it empty afterwards shows that
    // open replaced them.
    EXPECT_EQ(fw::TextureArchive::open(sealEmpty, reversi::TEXTURE_KEY, out), fw::TextureArchive::Result::Ok);
    EXPECT_TRUE(out.empty());
}

TEST(TextureArchive, ChecksumIsTheStandardCrc32) {
    // The usual check input for CRC variants: another polynomial, start value or bit order would
    // give a different result.
    const std::string check = "123456789";
    EXPECT_EQ(fw::TextureArchive::crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
}

}  // namespace
