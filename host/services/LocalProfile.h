// The desktop's stand-in for a game-service account: a profile named after the desktop user,
// signed in when the player asks, and remembered as signed in across runs.
#pragma once

#include <string>

#include "services/DurableFile.h"

namespace host {

class LocalProfile {
  public:
    // Reads the sign-in state from the file; an empty name means the desktop user's.
    LocalProfile(std::string path, std::string name = {});

    const std::string& name() const { return name_; }
    bool isSignedIn() const { return signedIn_; }
    // False when the state could not be written (it holds for this run all the same).
    bool signIn();
    bool signOut();
    // Writes a save that failed before (at the end of the run); true when nothing is owed.
    bool saveIfOwed();

    // The user's full name from the account database, else the login name, else $USER,
    // else "Player"; control characters dropped, at most 64 bytes of valid UTF-8.
    static std::string desktopUserName();
    // The text made fit to show as a name; empty when nothing of it is left.
    static std::string cleanName(const std::string& raw);

  private:
    bool save();

    DurableFile file_;
    std::string name_;
    bool signedIn_ = false;
};

}  // namespace host
