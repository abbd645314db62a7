#include "PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t READ_CHUNK = 4096;
constexpr auto EXIT_GRACE = 2000ms;  // after its input closes, before it is made to stop
constexpr auto EXIT_POLL = 10ms;
constexpr int EXEC_FAILED = 127;

// -1 marks an end that is not open, which closeFd skips; start relies on this to clean up when
// only some of its pipes could be made.
struct Pipe {
    int read = -1, write = -1;
};

bool makePipe(Pipe& p) {
    int fds[2];
    // Close-on-exec keeps the started program from holding these ends; the duplicates that dup2
    // puts on its standard input and output do not inherit the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    p = {fds[0], fds[1]};
    return true;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Waits for the child to end within `grace`; true when it has been reaped.
bool reapWithin(pid_t pid, std::chrono::milliseconds grace) {
    const auto deadline = Clock::now() + grace;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running. An error other than EINTR, such as ECHILD, also
        // counts as ended, since there is nothing left to wait for.
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(EXIT_POLL);
    }
}

// A write to a program that has ended fails with EPIPE; the SIGPIPE it raises would end us, so
// it is blocked around the write and taken back if it was ours.
ssize_t writeQuietly(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    // A SIGPIPE that was pending before the write is not ours and must stay pending.
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t n = write(fd, data, size);
    const int error = errno;
    if (n < 0 && error == EPIPE && !alreadyPending) {
        const timespec noWait{0, 0};
        // Taken before the old mask returns, or the signal could be delivered at that moment; the
        // zero timeout keeps this from waiting.
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // The calls since the write may have changed errno, and send tests it for EINTR.
    errno = error;
    return n;
}

// Whether a process of the group is still there after up to `grace` (zombies that their new
// parent has not reaped yet count).
bool groupRemainsAfter(pid_t group, std::chrono::milliseconds grace) {
    const auto deadline = Clock::now() + grace;
    while (kill(-group, 0) == 0) {
        if (Clock::now() >= deadline) return true;
        std::this_thread::sleep_for(EXIT_POLL);
    }
    return false;
}

[[noreturn]] void runChild(const std::vector<std::string>& argv, const Pipe& in, const Pipe& out,
                           const Pipe& report) {
    // A group of its own, so that whatever it starts (a shell script's engine) can be ended with
    // it; set here and by the parent, so that it holds whichever runs first.
    setpgid(0, 0);
    dup2(in.read, STDIN_FILENO);
    dup2(out.write, STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t n = write(report.write, &error, sizeof error);
    _exit(EXEC_FAILED);
}

}  // namespace

Parsed<std::unique_ptr<PeerProcess>> PeerProcess::start(const std::vector<std::string>& argv) {
    using Result = Parsed<std::unique_ptr<PeerProcess>>;
    if (argv.empty()) return Result::failure("no program to run");
    Pipe in, out, report;
    if (!makePipe(in) || !makePipe(out) || !makePipe(report)) {
        for (int* fd : {&in.read, &in.write, &out.read, &out.write, &report.read, &report.write})
            closeFd(*fd);
        return Result::failure(std::string("pipe: ") + std::strerror(errno));
    }
    const pid_t pid = fork();
    if (pid == 0) runChild(argv, in, out, report);
    const int forkError = errno;
    if (pid > 0) setpgid(pid, pid);
    closeFd(in.read);
    closeFd(out.write);
    closeFd(report.write);
    if (pid < 0) {
        for (int* fd : {&in.write, &out.read, &report.read}) closeFd(*fd);
        return Result::failure(std::string("fork: ") + std::strerror(forkError));
    }
    // The report pipe closes on a successful exec and carries errno on a failed one.
    int execError = 0;
    ssize_t n;
    do {
        n = read(report.read, &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    closeFd(report.read);
    std::unique_ptr<PeerProcess> peer(new PeerProcess(pid, in.write, out.read));
    if (n == static_cast<ssize_t>(sizeof execError)) {
        return Result::failure("cannot run " + argv[0] + ": " + std::strerror(execError));
    }
    return {std::move(peer), {}};
}

PeerProcess::PeerProcess(pid_t pid, int toChild, int fromChild)
    : pid_(pid), toChild_(toChild), fromChild_(fromChild) {}

// The program is given its closed input to end by itself, then its whole group is told to stop,
// then made to: a script's children go with it rather than live on as orphans.
PeerProcess::~PeerProcess() {
    closeFd(toChild_);
    closeFd(fromChild_);
    if (!reapWithin(pid_, EXIT_GRACE)) {
        kill(-pid_, SIGTERM);
        if (!reapWithin(pid_, EXIT_GRACE)) {
            kill(-pid_, SIGKILL);
            reapWithin(pid_, EXIT_GRACE);
        }
    }
    // The group outlives its leader while anything it started runs; its id stays reserved for
    // it until then, so the signals reach nothing else.
    if (kill(-pid_, SIGTERM) == 0 && groupRemainsAfter(pid_, EXIT_GRACE)) kill(-pid_, SIGKILL);
}

bool PeerProcess::send(std::string_view line) {
    std::string data(line);
    data += '\n';
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take only part of the data, so the loop goes on from what was sent.
        const ssize_t n = writeQuietly(toChild_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PeerProcess::takeLine(std::string& line, bool& tooLong) {
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) {
        // Dropping the start of such a line bounds the buffer, and skipping_ remembers it until
        // the newline. Read in full chunks, a 70000-byte line is dropped at 17 * 4096 = 69632
        // bytes, and the newline after its last 368 bytes yields TOO_LONG.
        if (pending_.size() > MAX_LINE_BYTES) {
            skipping_ = true;
            pending_.clear();
        }
        return false;
    }
    tooLong = skipping_ || end > MAX_LINE_BYTES;
    skipping_ = false;
    line = tooLong ? std::string() : pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

PeerProcess::Read PeerProcess::readLine(std::string& line, std::chrono::milliseconds timeout) {
    // Fixed once, so output that trickles in does not extend the wait.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        bool tooLong = false;
        // The buffer is tried before the clock, so a line already received is returned even with a
        // timeout of 0.
        if (takeLine(line, tooLong)) return tooLong ? Read::TOO_LONG : Read::LINE;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Read::TIMEOUT;
        pollfd p{fromChild_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? Read::TIMEOUT : Read::CLOSED;
        char chunk[READ_CHUNK];
        const ssize_t n = read(fromChild_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // At the end of the child's output, text without a final newline is not handed out.
        if (n <= 0) return Read::CLOSED;
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
}
