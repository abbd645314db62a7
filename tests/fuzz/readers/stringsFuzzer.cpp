// The string tables are resources that may be damaged: whatever a table holds, every text
// the screens ask for reads as some text, with its line breaks turned, and a table read
// again gives the same texts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/LocalizedString.h"
#include "fw/Dictionary.h"
#include "fw/Files.h"
#include "fw/ReleasePool.h"
#include "fw/Value.h"

namespace {

std::filesystem::path directory() {
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("reversi-strings-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d / "string");
        fw::Files::getInstance()->setSearchDirs({d.string()});
        return d;
    }();
    return dir;
}

void write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = directory();
    for (const char* name : {"string_en.plist", "string_ja.plist"}) {
        write(dir / "string" / name, data, size);
    }
    LocalizedString::destroyInstance();
    LocalizedString* strings = LocalizedString::getInstance();
    // Every key the table has, and a few it may lack.
    std::vector<std::string> keys = {"", "title", "play", "\\n"};
    if (fw::Dictionary* table = fw::Dictionary::load((dir / "string" / "string_en.plist").string())) {
        table->retain();
        for (const auto& [key, value] : table->getValue().asMap()) keys.push_back(key);
        table->release();
    }
    for (const std::string& key : keys) {
        const std::string first = strings->getValueForKey(key.c_str());
        if (first.find("\\n") != std::string::npos && first.find('\n') == std::string::npos) {
            __builtin_trap();  // a line break left unturned
        }
        if (strings->getValueForKey(key.c_str()) != first) __builtin_trap();
    }
    LocalizedString::destroyInstance();
    fw::ReleasePool::instance().drain();
    return 0;
}
