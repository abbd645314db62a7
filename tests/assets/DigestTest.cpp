// The digest the launch check compares with the one the build records for the computer
// player's data: the published SHA-256 answers, across the padding's one- and two-block tails.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "fw/Sha256.h"

namespace {

std::string digestOf(const std::string& text) {
    return fw::Sha256::hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(Digest, MatchesThePublishedAnswers) {
    struct Case {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 55 bytes: the end mark and the length just fill the last block.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        // 56 bytes: the length no longer fits the last block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 112 bytes: one whole block and a tail.
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnop"
         "qrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // Whole blocks only, and a length above 2^16 bits.
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(digestOf(c.text), c.digest);
    }
}

}  // namespace
