// The match driver's side of the NBoard protocol: another engine program as a child process,
// told the whole game before each of its moves ("set game"), so that it never has to keep
// our moves in step with its own; a ping/pong pair before each "go" drops stale lines.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GameRecord.h"
#include "PeerProcess.h"

class NboardPeer {
  public:
    enum class Outcome {
        MOVE,      // `move` is what it played (not yet checked against the rules)
        BAD_MOVE,  // it answered with something that is not a move
        FAILED,    // it ended, closed its output or missed the time limit: no more games
    };
    struct Answer {
        Outcome outcome = Outcome::FAILED;
        Square move = NO_MOVE;
        std::string detail;
        double seconds = 0;
    };

    // Starts the program and says hello: "nboard 1", "set depth D", and a ping to wait for.
    static Parsed<std::unique_ptr<NboardPeer>> start(const std::vector<std::string>& argv,
                                                     int depth, std::chrono::milliseconds timeout);

    const std::string& name() const { return name_; }
    Answer requestMove(const GameRecord& game);

  private:
    NboardPeer(std::unique_ptr<PeerProcess> process, std::chrono::milliseconds timeout);
    // Sends a ping and reads up to its pong; false (with `why`) when the peer failed.
    bool sync(std::string& why);
    bool send(const std::string& line, std::string& why);

    std::unique_ptr<PeerProcess> process_;
    std::chrono::milliseconds timeout_;
    std::string name_ = "peer";
    long nextPing_ = 1;
};
