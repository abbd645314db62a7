/*
 * Wraps share, store and version requests as HostBridge calls, while the package name comes from
 * the framework's Application. The operations are static and use no instance, so they work whether
 * or not getInstance was ever called.
 */
#include "platform/Platform.h"

#include <optional>

#include "fw/Application.h"
#include "fw/String.h"
#include "platform/HostBridge.h"

Platform* Platform::s_pPlatform = nullptr;

Platform* Platform::getInstance() {
    if (!s_pPlatform) s_pPlatform = new Platform();
    return s_pPlatform;
}

void Platform::destoryInstance() {
    delete s_pPlatform;
    s_pPlatform = nullptr;
}

void Platform::tweet(const char* text, const char* imagePath) {
    HostBridge::callVoid(HostBridge::kActivityClass, "openTweetDialog", HostBridge::kTwoTexts,
                         {HostBridge::text(text), HostBridge::text(imagePath)});
}

void Platform::tweet(const std::string& text, const std::string& imagePath) {
    // Goes through C strings, so a text with an embedded NUL is cut there.
    tweet(text.c_str(), imagePath.c_str());
}

void Platform::openMarket(const char* target) {
    HostBridge::callVoid(HostBridge::kFrameworkActivityClass, "openMarket", "(Ljava/lang/String;)V",
                         {HostBridge::text(target)});
}

const char* Platform::getVersionName() {
    std::optional<std::string> version = HostBridge::callText(
        HostBridge::kFrameworkActivityClass, "getVersionName", "()Ljava/lang/String;");
    // No version is told apart from an empty one: null here, "" when the host answers an empty
    // text.
    if (!version) return nullptr;
    // Created autoreleased: the text lives until the frame ends, as callers expect.
    return fw::String::create(std::move(*version))->getCString();
}

std::string Platform::getPackageName() {
    fw::Application* app = fw::Application::getInstance();
    // Before an Application exists the name is empty rather than a null access.
    return app ? app->getPackageName() : std::string();
}
