// The writable directory kept in the browser's persistent storage: IndexedDB mounted on it,
// read in before the game starts and written back after every change of its files (the
// settings file at each result, the leaderboards, the profile). Storage the browser refuses
// (private mode), blocks (another tab holds it at an older version), does not answer, or that
// is full is said on the page; the game then plays on without it.
//
// Other tabs of the page keep the same storage. One tab writes at a time; a tab that another
// has written since it read reads the storage in again instead of writing over it, and so does
// every open tab when another writes. The game is then told (onReplaced) to merge what came in
// with its own progress, and told when a write of its files has lasted (onLasted).
#pragma once

#include <functional>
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

    // Set before the first frame: the store was read in anew from another tab's writing; a
    // write of every file as they were at its start has reached the storage.
    static void onReplaced(std::function<void()> handler);
    static void onLasted(std::function<void()> handler);

  private:
    static std::string signature();
};

}  // namespace host::web
