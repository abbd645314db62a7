// Chunks of work, each in a child process of its own (the engine's state is process-wide), at
// most `jobs` at a time, with a progress line and the time left on the standard error after
// each. A chunk's work writes its own file, whole or not at all, so that a run that stops can
// go on with the chunks whose file is missing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace train {

class ChunkJobs {
  public:
    // `work(k)` returns the child's exit status, 0 when the chunk is done.
    using Work = std::function<int(int chunk)>;

    // Every chunk of `chunks` run; false when one failed or could not be started.
    static bool run(const std::vector<int>& chunks, int jobs, const Work& work);

    // The settings of a run into the chunk directory `dir` (its SETTINGS_NAME file): written,
    // under a temporary name then renamed, when the directory has none, else compared, so that
    // chunks made with other settings are never mixed. Empty when claimed, else the error (a
    // line), which says what the directory was made with.
    static std::string claimSettings(const std::string& dir, const std::string& settings);
    static constexpr const char* SETTINGS_NAME = "settings.txt";
    static constexpr std::size_t MAX_SETTINGS_BYTES = 1 << 16;  // a line of a few settings
};

}  // namespace train
