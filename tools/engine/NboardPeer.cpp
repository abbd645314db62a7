/*
 * Drives another engine program over its input and output. start() launches the process, sends the
 * greeting and waits in sync(); requestMove() then sends the game, syncs again, sends "go" and
 * reads lines until one answers with a move. Failures travel back as text, in `why` or
 * Answer::detail. One request must finish before the next begins, as all of them share the same
 * stream of lines.
 */
#include "NboardPeer.h"

#include "GgfGame.h"
#include "MoveText.h"
#include "NboardSession.h"
#include "PeerReply.h"

namespace {

using Clock = std::chrono::steady_clock;

// Negative once the deadline has passed, and rounded towards zero, so the last fraction of a
// millisecond counts as none.
std::chrono::milliseconds left(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

const char* describe(PeerProcess::Read r) {
    return r == PeerProcess::Read::TIMEOUT ? "no answer within the time limit"
                                           : "it closed its output";
}

}  // namespace

NboardPeer::NboardPeer(std::unique_ptr<PeerProcess> process, std::chrono::milliseconds timeout)
    : process_(std::move(process)), timeout_(timeout) {}

Parsed<std::unique_ptr<NboardPeer>> NboardPeer::start(const std::vector<std::string>& argv,
                                                      int depth,
                                                      std::chrono::milliseconds timeout) {
    using Result = Parsed<std::unique_ptr<NboardPeer>>;
    auto process = PeerProcess::start(argv);
    if (!process) return Result::failure(process.error);
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<NboardPeer> peer(new NboardPeer(std::move(*process.value), timeout));
    std::string why;
    // The && chain stops at the first failure, leaving its reason in `why`. sync comes last, so
    // its pong follows both settings.
    const bool ok = peer->send("nboard " + std::to_string(OLDEST_NBOARD_PROTOCOL_VERSION), why) &&
                    peer->send("set depth " + std::to_string(depth), why) && peer->sync(why);
    if (!ok) return Result::failure("engine " + argv[0] + ": " + why);
    return {std::move(peer), {}};
}

bool NboardPeer::send(const std::string& line, std::string& why) {
    if (process_->send(line)) return true;
    why = "it stopped reading its input";
    return false;
}

bool NboardPeer::sync(std::string& why) {
    // Each ping has a new number, so a late pong to an earlier one does not match and is skipped.
    const long ping = nextPing_++;
    if (!send("ping " + std::to_string(ping), why)) return false;
    // One deadline covers the whole wait; a peer that keeps printing other lines cannot extend it.
    const auto deadline = Clock::now() + timeout_;
    std::string line;
    for (;;) {
        const PeerProcess::Read r = process_->readLine(line, left(deadline));
        if (r == PeerProcess::Read::TOO_LONG) continue;
        if (r != PeerProcess::Read::LINE) {
            why = describe(r);
            return false;
        }
        const PeerReply reply = parsePeerReply(line);
        if (reply.kind == PeerReplyKind::NAME) name_ = reply.text;
        if (reply.kind == PeerReplyKind::PONG && reply.number == ping) return true;
    }
}

NboardPeer::Answer NboardPeer::requestMove(const GameRecord& game) {
    Answer a;
    GgfGame ggf{game, {}, {}, {}};
    // Every early return leaves the outcome at its default, FAILED. The sync uses up any move
    // still pending from before, so the next one read belongs to this "go".
    if (!send("set game " + writeGgf(ggf), a.detail) || !sync(a.detail) || !send("go", a.detail)) {
        return a;
    }
    // Timing starts after "go" is sent, so `seconds` leaves out the game transfer and the ping.
    const auto start = Clock::now();
    const auto deadline = start + timeout_;
    std::string line;
    for (;;) {
        const PeerProcess::Read r = process_->readLine(line, left(deadline));
        if (r == PeerProcess::Read::TOO_LONG) continue;
        if (r != PeerProcess::Read::LINE) {
            a.detail = describe(r);
            return a;
        }
        const PeerReply reply = parsePeerReply(line);
        // Other output, such as search status, is skipped. A BAD_MOVE does end the wait, since the
        // peer has answered.
        if (reply.kind != PeerReplyKind::MOVE && reply.kind != PeerReplyKind::BAD_MOVE) continue;
        a.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        a.outcome = reply.kind == PeerReplyKind::MOVE ? Outcome::MOVE : Outcome::BAD_MOVE;
        a.move = reply.move;
        a.detail = reply.text;
        return a;
    }
}
