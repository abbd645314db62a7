// The icon network's placements, read from the app's configuration among its resources
// ("config/ads.plist"): two for the icon rows and two for the interstitial, each an API key
// of 40 hexadecimal characters and a numeric spot id. They are settings of the build, not
// part of the code.
#pragma once

#include <array>
#include <string>

struct AdPlacement {
    std::string apiKey;
    std::string spotId;
};

class AdPlacements {
  public:
    static constexpr const char* kFile = "config/ads.plist";

    // False, with the reason logged, when the file is missing or any placement is malformed;
    // the placements are then left as they were.
    bool load(const std::string& file = kFile);

    std::array<AdPlacement, 2> icons;
    std::array<AdPlacement, 2> interstitials;

    static bool isApiKey(const std::string& text);
    static bool isSpotId(const std::string& text);
};
