// The writable directory kept in the browser's persistent storage: IndexedDB mounted on it,
// read in before the game starts and written back after every change of its files (the
// settings file at each result, the leaderboards, the profile). Storage the browser refuses
// (private mode) or that is full is said on the page; the game then plays on without it.
#pragma once

#include <string>

namespace host::web {

class WebStorage {
  public:
    enum class State { Loading, Ready, Unavailable };

    // Mounts the directory and starts reading it in.
    static void mount(const std::string& dir);
    // Ready once read in, Unavailable when the browser refused the storage.
    static State state();
    // Writes the directory back when one of its files changed since the last look (or a
    // write is still owed); one write at a time.
    static void syncIfChanged();

  private:
    static std::string signature();
};

}  // namespace host::web
