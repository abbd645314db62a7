// Sharing, the store page and the app's own identity, through the host.
#pragma once

#include <string>

class Platform {
  public:
    static Platform* getInstance();
    static void destoryInstance();

    // Opens the host's share dialog with the text and the picture at imagePath.
    static void tweet(const char* text, const char* imagePath);
    static void tweet(const std::string& text, const std::string& imagePath);
    static void openMarket(const char* target);
    // The host's version text, valid until the end of the current frame; null without a host.
    static const char* getVersionName();
    static std::string getPackageName();

  private:
    Platform() = default;

    static Platform* s_pPlatform;
};
