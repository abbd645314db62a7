/*
 * Gives the desktop's answers to two methods that the game calls by Java name and signature. A
 * share is printed to standard output, and a request to leave ends the app.
 */
#include "host/DesktopServices.h"

#include <cstdio>
#include <variant>

#include "fw/HostMethods.h"
#include "fw/Log.h"

namespace host {
namespace {

// A missing argument or one of another type reads as empty text, so a handler needs no checks of
// its own.
std::string textAt(const std::vector<fw::HostValue>& args, size_t i) {
    const std::string* text = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return text ? *text : std::string();
}

}  // namespace

void DesktopServices::registerAll(fw::Application& app, const std::string& activityClass) {
    fw::HostMethods::add(activityClass, "openTweetDialog",
                         "(Ljava/lang/String;Ljava/lang/String;)V",
                         [](const std::vector<fw::HostValue>& args) {
                             std::string text = textAt(args, 0), image = textAt(args, 1);
                             std::printf("share: %s\npicture: %s\n", text.c_str(), image.c_str());
                             // Output to a pipe or file is buffered; the flush makes the share
                             // visible at once.
                             std::fflush(stdout);
                             return fw::HostValue();
                         });
    // The handler keeps a reference to app, which must outlive the registration.
    fw::HostMethods::add(
        activityClass, "showAidExitAd", "()V", [&app](const std::vector<fw::HostValue>&) {
            fw::logTagged(fw::LogPriority::Info, "host", "leaving at the app's request");
            app.hostEnd();
            return fw::HostValue();
        });
}

}  // namespace host
