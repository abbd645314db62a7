// reversi_archive: writes and opens the framework's encrypted texture archives.
//
//   reversi_archive seal  --key-file KEY [--nonce HEX] image.png archive.ccz
//   reversi_archive open  --key-file KEY archive.ccz image.png
//   reversi_archive check --key-file KEY archive.ccz
//
// The key file holds the four 32-bit parts of the 128-bit key as hexadecimal words, in the
// order the app hands them over (parts 0 to 3), separated by white space. The key is read
// from a file rather than the command line so that it does not show in process listings or
// shell history. Without --nonce the nonce is derived from the image, so sealing the same
// image twice gives the same archive while different images never share a keystream.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "fw/TextureArchive.h"

namespace {

using fw::TextureArchive;

// The key file is four hexadecimal words; the images are the game's sprite atlases, a few MB.
constexpr std::size_t MAX_KEY_FILE_BYTES = 1 << 12;
constexpr std::size_t MAX_INPUT_FILE_BYTES = std::size_t{64} << 20;

int usage() {
    std::fprintf(stderr,
                 "usage: reversi_archive seal  --key-file KEY [--nonce HEX] image archive.ccz\n"
                 "       reversi_archive open  --key-file KEY archive.ccz image\n"
                 "       reversi_archive check --key-file KEY archive.ccz\n");
    return 2;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool parseHex(const std::string& word, uint64_t limit, uint64_t& value) {
    std::string digits =
        word.rfind("0x", 0) == 0 || word.rfind("0X", 0) == 0 ? word.substr(2) : word;
    if (digits.empty() || digits.size() > 16) return false;
    value = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        value = value * 16 + static_cast<uint64_t>(d);
    }
    return value <= limit;
}

std::optional<TextureArchive::Key> readKey(const std::string& path) {
    const FileBytes text = readFileBytes(path, MAX_KEY_FILE_BYTES);
    if (!text) {
        std::fprintf(stderr, "reversi_archive: key file: %s\n", text.error.c_str());
        return std::nullopt;
    }
    std::istringstream words(std::string(text.bytes->begin(), text.bytes->end()));
    TextureArchive::Key key{};
    std::string word;
    size_t parts = 0;
    while (words >> word) {
        uint64_t value = 0;
        if (parts == 4 || !parseHex(word, UINT32_MAX, value)) {
            parts = 5;
            break;
        }
        key[parts++] = static_cast<uint32_t>(value);
    }
    if (parts != 4) {
        std::fprintf(stderr, "reversi_archive: %s must hold four 32-bit hexadecimal words\n",
                     path.c_str());
        return std::nullopt;
    }
    return key;
}


}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    std::string keyFile;
    std::optional<uint64_t> nonce;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--key-file" && i + 1 < argc) {
            keyFile = argv[++i];
        } else if (arg == "--nonce" && i + 1 < argc && command == "seal") {
            uint64_t value = 0;
            if (!parseHex(argv[++i], UINT64_MAX, value)) return usage();
            nonce = value;
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    size_t wanted = command == "check" ? 1 : 2;
    if (keyFile.empty() || files.size() != wanted ||
        (command != "seal" && command != "open" && command != "check"))
        return usage();
    std::optional<TextureArchive::Key> key = readKey(keyFile);
    if (!key) return 1;
    const FileBytes read = readFileBytes(files[0], MAX_INPUT_FILE_BYTES);
    if (!read) {
        std::fprintf(stderr, "reversi_archive: %s\n", read.error.c_str());
        return 1;
    }
    const std::vector<uint8_t>& input = *read.bytes;

    if (command == "seal") {
        std::vector<uint8_t> archive =
            TextureArchive::seal(input, *key, nonce ? *nonce : TextureArchive::contentNonce(input));
        if (!writeFile(files[1], archive)) {
            std::fprintf(stderr, "reversi_archive: cannot write %s\n", files[1].c_str());
            return 1;
        }
        return 0;
    }
    std::vector<uint8_t> image;
    TextureArchive::Result result = TextureArchive::open(input, *key, image);
    if (result != TextureArchive::Result::Ok) {
        std::fprintf(stderr, "reversi_archive: %s: %s\n", files[0].c_str(),
                     TextureArchive::describe(result));
        return 1;
    }
    if (command == "open" && !writeFile(files[1], image)) {
        std::fprintf(stderr, "reversi_archive: cannot write %s\n", files[1].c_str());
        return 1;
    }
    if (command == "check") std::printf("%s: ok, %zu bytes\n", files[0].c_str(), image.size());
    return 0;
}
