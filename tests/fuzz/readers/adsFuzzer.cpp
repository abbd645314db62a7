// The ad placements are a configuration file among the resources: whatever it holds, reading
// it ends in placements that are all well formed, or in a refusal that leaves them as they
// were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fw/Files.h"
#include "fw/ReleasePool.h"
#include "scenes/AdPlacements.h"

namespace {

std::filesystem::path directory() {
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("reversi-ads-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d / "config");
        fw::Files::getInstance()->setSearchDirs({d.string()});
        return d;
    }();
    return dir;
}

bool wellFormed(const AdPlacement& p) {
    return AdPlacements::isApiKey(p.apiKey) && AdPlacements::isSpotId(p.spotId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(directory() / "config" / "ads.plist", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AdPlacements placements;
    const AdPlacements before = placements;
    if (placements.load()) {
        for (const auto* list : {&placements.icons, &placements.interstitials}) {
            for (const AdPlacement& p : *list) {
                if (!wellFormed(p)) __builtin_trap();
            }
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            if (placements.icons[i].apiKey != before.icons[i].apiKey ||
                placements.interstitials[i].spotId != before.interstitials[i].spotId) {
                __builtin_trap();
            }
        }
    }
    fw::ReleasePool::instance().drain();
    return 0;
}
