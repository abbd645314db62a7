// The settings file is the player's own file on disk: whatever it holds, loading and reading
// every kind of value must work.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fw/Files.h"
#include "fw/Settings.h"

namespace {

// The first call creates the directory and points the writable directory at it, so it must come
// before the settings are loaded. The process id keeps parallel fuzzing processes out of each
// other's files.
std::filesystem::path directory() {
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("reversi-settings-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        fw::Files::getInstance()->setWritableDir(d.string());
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = directory();
    std::error_code error;
    // Clears what the previous input left, so a result depends on the current bytes alone.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        std::filesystem::remove(entry.path(), error);
    }
    {
        // The inner scope closes the stream, so the bytes are written out before the settings are
        // read.
        std::ofstream out(dir / "settings.xml", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Dropping the old instance keeps values from an earlier input out of this run.
    fw::Settings::destroyInstance();
    fw::Settings* settings = fw::Settings::getInstance();
    for (const char* key : {"a", "level", "sound", "k0000000", ""}) {
        settings->getInteger(key, 1);
        settings->getFloat(key, 1.0f);
        settings->getDouble(key, 1.0);
        settings->getString(key, "x");
    }
    fw::Settings::destroyInstance();
    return 0;
}
