/*
 * Runs numbered chunks in forked children and ties a chunk directory to one settings text. run
 * keeps a pool filled, reaps children in whatever order they end and stops starting new ones after
 * a failure; claimSettings works apart from it, through the settings file alone.
 */
#include "ChunkJobs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FileBytes.h"

namespace train {

std::string ChunkJobs::claimSettings(const std::string& dir, const std::string& settings) {
    const std::string path = dir + "/" + SETTINGS_NAME;
    std::error_code statusError;
    // A link is not followed, so a dangling one counts as present; a failed status also leads to
    // the read, which reports the error.
    const auto type = std::filesystem::symlink_status(path, statusError).type();
    if (type != std::filesystem::file_type::not_found) {
        const FileText file = readFileText(path, MAX_SETTINGS_BYTES);
        if (!file) return file.error + "\n";
        const std::string& before = *file.text;
        if (before == settings) return {};
        const bool ended = !before.empty() && before.back() == '\n';
        return path + " was made with other settings: " + before + (ended ? "" : "\n");
    }
    // Named by the process: jobs of one run on several machines may claim the same directory
    // at once, each with the same settings.
    const std::string temporary = path + ".tmp." + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << settings;
        // A failed open leaves the stream failed too, so this one test covers opening and writing
        // before the rename.
        if (!out.flush()) return path + ": cannot be written\n";
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return error ? path + ": cannot be written: " + error.message() + "\n" : std::string();
}

bool ChunkJobs::run(const std::vector<int>& chunks, int jobs, const Work& work) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::size_t next = 0, done = 0;
    int running = 0;
    bool ok = true;
    // Output buffered before the fork would be written by every child again.
    std::fflush(stdout);
    std::fflush(stderr);
    while (done < chunks.size()) {
        while (ok && running < jobs && next < chunks.size()) {
            const pid_t child = fork();
            if (child == 0) {
                const int status = work(chunks[next]);
                std::fflush(stdout);
                std::fflush(stderr);
                // Skips the exit handlers and static destructors inherited from the parent, hence
                // the explicit flushes above.
                _exit(status);
            }
            if (child < 0) {
                std::perror("error: fork");
                ok = false;
                break;
            }
            ++next;
            ++running;
        }
        // Reached after a failure once the children already running are reaped, or at once when
        // jobs is below 1.
        if (running == 0) break;
        int status = 0;
        // Takes any child of the process, so the caller must have no others running.
        if (wait(&status) < 0) break;
        --running;
        ++done;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // Wall time per finished chunk, parallelism included: 3 of 12 done in 60 s leaves 20 * 9 =
        // 180 s.
        const double left = elapsed / done * (chunks.size() - done);
        std::fprintf(stderr, "progress chunks=%zu/%zu elapsed=%.0fs left=%.0fs\n", done,
                     chunks.size(), elapsed, left);
    }
    return ok && done == chunks.size();
}

}  // namespace train
