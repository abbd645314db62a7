// The engine as an NBoard protocol (version 2, and 1 for a GUI that asks for it) engine:
// commands from a GUI one line at a time, answers on the output stream, flushed after each
// command.
//
// A command that cannot be carried out (malformed, illegal, out of range) is answered with a
// "status error: ..." line and changes nothing; the session goes on. The engine does not play
// its own "===" move on its board: the GUI owns the game and sends it back with "move" (or a
// whole new "set game").
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "DepthLimits.h"
#include "GameRecord.h"

class Engine;

constexpr int NBOARD_PROTOCOL_VERSION = 2;
// What the match driver announces: an engine of version 1 knows no other, and an engine of a
// later version still takes it. Nothing we send or answer differs between the two.
constexpr int OLDEST_NBOARD_PROTOCOL_VERSION = 1;
constexpr const char* ENGINE_NAME = "reversi-engine";

class NboardSession {
  public:
    NboardSession(Engine& engine, std::ostream& out);

    void handleLine(std::string_view line);
    // Every line of `in` until it ends.
    void run(std::istream& in);

    const GameRecord& game() const { return game_; }
    int depth() const { return depth_; }
    long contempt() const { return contempt_; }

  private:
    void reply(const std::string& line);
    void error(const std::string& why);
    void go();
    void hint(long count);
    void hintForPass();
    void setGame(const std::string& text);
    void move(Square moveOrPass);
    void reportCost(double seconds, unsigned long long nodes);

    Engine& engine_;
    std::ostream& out_;
    GameRecord game_;
    int depth_ = DEFAULT_PROTOCOL_DEPTH;
    long contempt_ = 0;  // accepted and kept; our search scores draws as draws
};
