#pragma once

#include <string>

#include "fw/Application.h"

namespace host {

// What the desktop can offer of the phone host's static methods, registered with the
// framework's host-method registry under the activity's class path:
//   openTweetDialog (Ljava/lang/String;Ljava/lang/String;)V  prints the text and the picture's path
//   showAidExitAd ()V                                          leaves the app, as the exit offer
//   would
// Sign-in, leaderboards and advertisements have no desktop counterpart and stay unregistered,
// so the app's bridges take their neutral results.
class DesktopServices {
  public:
    // The class path under which the app's bridges look for the activity's methods.
    static constexpr const char* kActivityClass = "jp/velrune/dralkin/AppActivity";

    static void registerAll(fw::Application& app,
                            const std::string& activityClass = kActivityClass);
};

}  // namespace host
