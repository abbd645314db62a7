// The one way the app calls the host: find the host's static method by class path, name and
// signature in the framework's registry and call it. A method the host lacks is not an error;
// the caller takes its neutral result.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/HostMethods.h"

class HostBridge {
  public:
    // The app's activity, and the framework activity it derives from.
    static constexpr const char* kActivityClass = "jp/velrune/dralkin/AppActivity";
    static constexpr const char* kFrameworkActivityClass = "jp/velrune/fw/FrameworkActivity";
    // The ad kit's native side reaches its own host classes.
    static constexpr const char* kNendIconClass = "jp/velrune/dralkin/NendIconModule";
    static constexpr const char* kNendIconABClass = "jp/velrune/dralkin/NendIconModuleAB";
    static constexpr const char* kNendInterstitialClass =
        "jp/velrune/dralkin/NendInterstitialModule";

    static constexpr const char* kVoid = "()V";
    static constexpr const char* kBoolean = "()Z";
    static constexpr const char* kInt = "(I)V";
    static constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

    // The host's result, or nothing when the host has no such method.
    static std::optional<HostValue> call(const char* classPath, const char* name,
                                         const char* signature,
                                         std::vector<HostValue> arguments = {});
    static void callVoid(const char* classPath, const char* name, const char* signature,
                         std::vector<HostValue> arguments = {});
    // False when the method is missing or answers something other than a boolean.
    static bool callBoolean(const char* classPath, const char* name);
    // Nothing when the method is missing or answers something other than a text.
    static std::optional<std::string> callText(const char* classPath, const char* name,
                                               const char* signature);

    // A text argument; a null pointer is passed as an empty text.
    static HostValue text(const char* s) { return std::string(s ? s : ""); }
};
