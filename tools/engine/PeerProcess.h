// Another program run as a child with pipes to its standard input and output: lines written
// to it, lines read back with a time limit. The program is started directly (execvp), never
// through a shell, in a process group of its own, which is ended with it. Its standard error
// stays ours.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameRecord.h"

class PeerProcess {
  public:
    static constexpr std::size_t MAX_LINE_BYTES = 1 << 16;

    enum class Read { LINE, TOO_LONG, TIMEOUT, CLOSED };

    static Parsed<std::unique_ptr<PeerProcess>> start(const std::vector<std::string>& argv);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // False when the program no longer reads (it ended or closed its input); never a signal.
    bool send(std::string_view line);
    // The next line without its end; TOO_LONG skips a line longer than MAX_LINE_BYTES.
    Read readLine(std::string& line, std::chrono::milliseconds timeout);

  private:
    PeerProcess(pid_t pid, int toChild, int fromChild);
    bool takeLine(std::string& line, bool& tooLong);

    pid_t pid_;
    int toChild_;
    int fromChild_;
    std::string pending_;
    bool skipping_ = false;  // inside a line that was too long
};
