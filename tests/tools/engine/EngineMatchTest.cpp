/*
 * Plays short matches between the engine in this process and peer programs reached over pipes, and
 * checks the totals, the printed report and the error text that come back. The peers are the real
 * engine, a scripted engine with different answer forms, and shell one-liners that misbehave. The
 * tests below the match level drive PeerProcess directly: what a write to an ended program does,
 * whether a peer's own children end with it, and how the real program answers line by line.
 * Openings are tested without a peer, since they are drawn before play.
 */
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineMatch.h"
#include "MoveText.h"
#include "engine/Notation.h"
#include "NboardTestSupport.h"
#include "PeerProcess.h"

namespace {

using namespace std::chrono_literals;

// Bounds the wait for a peer that never answers, so that the silent case costs a fraction of a
// second and not the default limit.
constexpr auto SHORT_TIMEOUT = 500ms;

// The common base of the matches: tests change the peer, the budget or the opening length on the
// returned copy. The two sides get different depths so that their lines in the report can be told
// apart.
MatchOptions selfMatch(int games) {
    MatchOptions o;
    o.peerCommand = {REVERSI_ENGINE_PROGRAM, "nboard"};
    o.depth = 1;
    o.peerDepth = 2;
    o.games = games;
    o.openingPlies = 6;
    return o;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(EngineMatch, OpeningsAreCountedAndAllOfThemCanBeDrawn) {
    // Lines from the start by length: every one is an opening up to 8 plies.
    constexpr long LINES[] = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
    for (int plies = 0; plies < static_cast<int>(std::size(LINES)); ++plies) {
        // The second argument caps the count. A cap one above the expected number shows that the
        // count stops by itself and is not just cut off there.
        EXPECT_EQ(countOpenings(plies, LINES[plies] + 1), LINES[plies]) << plies;
        EXPECT_EQ(countOpenings(plies, 3), std::min(3L, LINES[plies])) << plies;
    }
    // Asking for as many openings as exist forces the draw to find every line of 3 plies, and the
    // pairwise check shows that none comes twice.
    const std::vector<GameRecord> all = randomOpenings(56, 3, 1);
    ASSERT_EQ(all.size(), 56u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].moves().size(), 3u);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
    }
    // One more than exist gives all there are and does not repeat any.
    EXPECT_EQ(randomOpenings(57, 3, 1).size(), 56u);
    // Each opening serves two games, with colours swapped: 112 games need 56 openings, while 113
    // round up to 57, one too many.
    EXPECT_TRUE(openingShortage(112, 3).empty());
    EXPECT_EQ(openingShortage(113, 3),
              "--games 113 needs 57 different openings, but there are only 56 openings of 3 "
              "plies (at most 112 games)");
}

TEST(EngineMatch, OpeningFilesAreReadLineByLine) {
    // The comment and the empty line give no opening, and the carriage return and the blanks
    // around moves are dropped, which leaves two records of two moves.
    const Parsed<std::vector<GameRecord>> good = readOpeningLines("# comment\n\nf5d6\r\n f5 f6 \n");
    ASSERT_TRUE(good) << good.error;
    ASSERT_EQ(good.value->size(), 2u);
    EXPECT_EQ((*good.value)[1].moves().size(), 2u);
    // The offset counts characters within the line: f5d6 takes 0 to 3, so the bad text starts at
    // 4.
    const Parsed<std::vector<GameRecord>> junk = readOpeningLines("f5d6\nf5d6zz\n");
    EXPECT_FALSE(junk);
    EXPECT_EQ(junk.error, "line 2: offset 4: not a move: 'zz'");
}

TEST(EngineMatch, AgainstItselfOverPipesWithColoursSwapped) {
    std::ostringstream out;
    MatchTotals t;
    std::string error;
    ASSERT_TRUE(runEngineMatch(testEngine(), selfMatch(4), out, t, error)) << error;
    EXPECT_EQ(t.games, 4);
    EXPECT_EQ(t.wins + t.draws + t.losses, 4);
    EXPECT_EQ(t.ourForfeits + t.peerForfeits, 0);
    EXPECT_GT(t.peerMoves, 0);
    const std::vector<std::string> text = lines(out.str());
    // One line per game, then four of summary: the heading, a line for each engine and the result.
    ASSERT_EQ(text.size(), 4u + 4u) << out.str();
    std::map<std::string, std::string> fields[4];
    long margin = 0;
    for (int g = 0; g < 4; ++g) {
        const std::vector<std::string> w = words(text[g]);
        // The word "game" and six key=value fields: number, ours, opening, discs, margin and
        // result.
        ASSERT_EQ(w.size(), 7u) << text[g];
        EXPECT_EQ(w[0], "game");
        for (std::size_t k = 1; k < w.size(); ++k) {
            const std::size_t eq = w[k].find('=');
            ASSERT_NE(eq, std::string::npos) << text[g];
            fields[g][w[k].substr(0, eq)] = w[k].substr(eq + 1);
        }
        std::map<std::string, std::string>& f = fields[g];
        EXPECT_EQ(f["number"], std::to_string(g + 1));
        EXPECT_EQ(f["ours"], g % 2 == 0 ? "black" : "white");
        const Parsed<GameRecord> opening = readMoveList(f["opening"], GamePosition::start());
        ASSERT_TRUE(opening) << text[g];
        EXPECT_EQ(opening.value->moves().size(), 6u) << text[g];
        // Discs are written black first. The difference is then turned to our side, which is black
        // in the odd-numbered games: 40-24 is +16 for us in game 1 and -16 in game 2.
        const std::size_t dash = f["discs"].find('-');
        const int black = std::stoi(f["discs"].substr(0, dash));
        const int white = std::stoi(f["discs"].substr(dash + 1));
        const int ours = g % 2 == 0 ? black - white : white - black;
        // Margins are signed from our side, so their plain sum must equal the match total.
        margin += std::stol(f["margin"]);
        EXPECT_EQ(ours > 0, f["result"] == "win") << text[g];
        EXPECT_EQ(ours < 0, f["result"] == "loss") << text[g];
        EXPECT_EQ(ours == 0, f["result"] == "draw") << text[g];
    }
    // Games 1 and 2 share an opening with colours swapped, as do 3 and 4, while the two pairs
    // differ.
    EXPECT_EQ(fields[0]["opening"], fields[1]["opening"]);
    EXPECT_EQ(fields[2]["opening"], fields[3]["opening"]);
    EXPECT_NE(fields[0]["opening"], fields[2]["opening"]);
    EXPECT_EQ(margin, t.margin);
    EXPECT_EQ(text[4].substr(0, 40), "engine                       games  wins");
    EXPECT_EQ(text[5].rfind("reversi-engine depth 1", 0), 0u) << text[5];
    EXPECT_EQ(text[6].rfind("reversi-engine depth 2", 0), 0u) << text[6];
    EXPECT_EQ(text[7].rfind("result games=4 wins=" + std::to_string(t.wins), 0), 0u) << text[7];
}

TEST(EngineMatch, OurMovesWithinATimeBudget) {
    constexpr double BUDGET = 0.01;
    MatchOptions o = selfMatch(2);
    // A time budget takes the place of our depth, also in the name shown in the report; the peer
    // keeps its depth of 2.
    o.seconds = BUDGET;
    std::ostringstream out;
    MatchTotals t;
    std::string error;
    ASSERT_TRUE(runEngineMatch(testEngine(), o, out, t, error)) << error;
    EXPECT_EQ(t.games, 2);
    EXPECT_EQ(t.ourForfeits + t.peerForfeits, 0);
    EXPECT_GT(t.ourMoves, 0);
    const std::vector<std::string> text = lines(out.str());
    ASSERT_EQ(text.size(), 2u + 4u) << out.str();
    EXPECT_EQ(text[3].rfind("reversi-engine time 0.01s", 0), 0u) << text[3];
    EXPECT_EQ(text[4].rfind("reversi-engine depth 2", 0), 0u) << text[4];
}

struct ScriptedPeer {
    const char* style;    // how it writes its "===" answer
    const char* version;  // the newest protocol version it takes
};

// Engines that write their moves in each of the forms GUIs take, and one that knows only the
// first protocol version and ends on any other, each play a short match out without forfeits.
TEST(EngineMatch, EnginesOfEachAnswerFormAndVersionArePlayed) {
    const ScriptedPeer peers[] = {
        {"bare", "2"},     // "=== E3"
        {"slashes", "2"},  // "=== E3/0.00/0.0"
        {"spaces", "2"},   // "=== e3 0.00 0.0"
        {"spaces", "1"},
    };
    for (const ScriptedPeer& p : peers) {
        const std::string name = std::string(p.style) + " version " + p.version;
        MatchOptions o = selfMatch(2);
        o.peerCommand = {SCRIPTED_ENGINE_PROGRAM, p.style, p.version};
        o.openingPlies = 2;
        std::ostringstream out;
        MatchTotals t;
        std::string error;
        ASSERT_TRUE(runEngineMatch(testEngine(), o, out, t, error)) << name << ": " << error;
        EXPECT_EQ(t.games, 2) << name;
        EXPECT_EQ(t.ourForfeits + t.peerForfeits, 0) << name << ": " << out.str();
        EXPECT_EQ(out.str().find("forfeit="), std::string::npos) << name << ": " << out.str();
        // Whole games: the peer moved until the end, and its name was read.
        EXPECT_GT(t.peerMoves, 2 * 10) << name;
        EXPECT_NE(out.str().find(std::string("\nscripted-") + p.style + " depth 2"),
                  std::string::npos)
            << name << ": " << out.str();
    }
}

struct BrokenPeer {
    const char* name;
    const char* script;  // run by /bin/sh
    bool matchEnds;
    const char* detail;
    const char* orDetail = nullptr;  // the same fault seen from the other pipe
};

// Peers that answer pings but play nonsense lose by forfeit; peers that stop answering end
// the match with the reason.
TEST(EngineMatch, BrokenPeersForfeitOrEndTheMatch) {
    // In the first three scripts the shell reads a command word into c and the rest into a, and
    // echoes the ping's number back so that the peer counts as alive. Only the answer to "go" is
    // wrong. The third also writes a line of 100000 zeros before every answer, which must not hide
    // the answer that follows it.
    const BrokenPeer peers[] = {
        {"garbage move",
         "while read c a; do case $c in ping) echo \"pong $a\";; go) echo '=== Q9';; esac; done",
         false, "peer: not a move: 'Q9'"},
        {"illegal move",
         "while read c a; do case $c in ping) echo \"pong $a\";; go) echo '=== A1';; esac; done",
         false, "peer: illegal move a1"},
        {"overlong lines then a pass",
         "while read c a; do printf '%0100000d\\n' 0; case $c in ping) echo \"pong $a\";; "
         "go) echo '=== PA';; esac; done",
         false, "peer: illegal move pass"},
        // Which pipe tells first depends on when its exit closes them.
        {"exits", "read c; exit 0", true, "it closed its output", "it stopped reading its input"},
        {"silent", "while read c; do :; done", true, "no answer within the time limit"},
    };
    for (const BrokenPeer& p : peers) {
        MatchOptions o = selfMatch(2);
        o.peerCommand = {"/bin/sh", "-c", p.script};
        o.moveTimeout = SHORT_TIMEOUT;
        std::ostringstream out;
        MatchTotals t;
        std::string error;
        const bool ok = runEngineMatch(testEngine(), o, out, t, error);
        EXPECT_EQ(ok, !p.matchEnds) << p.name;
        if (p.matchEnds) {
            // orDetail is null for most peers, so it is tested before it is searched for.
            EXPECT_TRUE(error.find(p.detail) != std::string::npos ||
                        (p.orDetail && error.find(p.orDetail) != std::string::npos))
                << p.name << ": " << error;
            continue;
        }
        EXPECT_EQ(t.peerForfeits, 2) << p.name;
        EXPECT_EQ(t.wins, 2) << p.name;
        // A forfeit counts as a full board, 64 discs, whatever stood on the board: two games make
        // 128.
        EXPECT_EQ(t.margin, 2 * 64) << p.name;
        EXPECT_NE(out.str().find(std::string("forfeit=\"") + p.detail), std::string::npos)
            << p.name << ": " << out.str();
    }
}

TEST(EngineMatch, AProgramThatCannotRunIsReported) {
    MatchOptions o = selfMatch(2);
    o.peerCommand = {"/nonexistent/engine"};
    std::ostringstream out;
    MatchTotals t;
    std::string error;
    // Starting the peer fails before any game, and the error carries the program's path and the
    // system's reason.
    EXPECT_FALSE(runEngineMatch(testEngine(), o, out, t, error));
    EXPECT_EQ(error, "cannot run /nonexistent/engine: No such file or directory");
}

TEST(EngineMatch, RandomOpeningsAreLegalDifferentAndRepeatable) {
    const std::vector<GameRecord> a = randomOpenings(20, 8, 7), b = randomOpenings(20, 8, 7);
    ASSERT_EQ(a.size(), 20u);
    // The last argument is the seed: the same one repeats the list in the same order, another
    // gives a different list.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, randomOpenings(20, 8, 8));
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].moves().size(), 8u);
        EXPECT_EQ(a[i].start(), GamePosition::start());
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(a[i], a[j]);
    }
    // After one move there are only four openings.
    EXPECT_EQ(randomOpenings(10, 1, 7).size(), 4u);
}

TEST(PeerProcess, WritingToAProgramThatEndedFailsWithoutASignal) {
    auto started = PeerProcess::start({"/bin/sh", "-c", "exit 0"});
    ASSERT_TRUE(started) << started.error;
    PeerProcess& peer = **started.value;
    std::string line;
    // Waiting for the end of the output first makes sure that the program is at least on its way
    // out before the writes begin.
    EXPECT_EQ(peer.readLine(line, 10s), PeerProcess::Read::CLOSED);
    // Its output can close a moment before its input does, while it is still ending: writes
    // succeed until then.
    bool failed = false;
    // By default a write to a pipe without a reader kills the writer with SIGPIPE, which would end
    // the whole test program here. The loop retries until send reports the failure, and the
    // deadline keeps it from running on if that never happens.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!failed && std::chrono::steady_clock::now() < deadline) {
        failed = !peer.send("ping 1");
        if (!failed) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(failed);
}

// A process that has ended: gone, or a zombie that its new parent has not reaped yet.
bool hasEnded(pid_t pid) {
    // Signal 0 delivers nothing and only asks whether the process exists. An error other than
    // ESRCH, such as lacking permission, means that it does.
    if (kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The stat line reads like "12 (sleep) Z ...". The name in brackets may itself hold brackets
    // or blanks, so the search is for the last ')', and the state letter stands two characters
    // after it.
    const std::size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'Z';
}

// A peer that is a script starting a long-lived child of its own: once the peer is ended, the
// child is too, however the script runs its engine and whether it ends by itself or not.
TEST(PeerProcess, APeersOwnChildrenEndWithIt) {
    const std::string pidFile = testing::TempDir() + "peer-child.pid";
    // Its child writes nowhere: one left behind must not hold this test's output open.
    const std::string child = "sleep 1000 </dev/null >/dev/null 2>&1 & echo $! > '" + pidFile +
                              "'; echo ready; exec 2>/dev/null; ";
    const std::string engine = std::string("'") + REVERSI_ENGINE_PROGRAM + "' nboard";
    // With exec the engine takes over the shell's own process; without it the shell stays on as
    // the engine's parent. The third script reads until its input closes and then becomes a long
    // sleep, so closing the pipe is not enough to end it.
    const struct {
        const char* name;
        std::string script;
    } peers[] = {
        {"execs its engine", child + "exec " + engine},
        {"runs its engine as a child", child + engine},
        {"does not end on its closed input", child + "while read l; do :; done; exec sleep 1000"},
    };
    for (const auto& p : peers) {
        // A pid left from the case before would otherwise be taken for this child's.
        std::filesystem::remove(pidFile);
        pid_t sleeper = 0;
        {
            // The inner block destroys the peer at its closing brace, and the check after it sees
            // what that leaves behind.
            auto started = PeerProcess::start({"/bin/sh", "-c", p.script});
            ASSERT_TRUE(started) << p.name << ": " << started.error;
            std::string line;
            ASSERT_EQ((*started.value)->readLine(line, 10s), PeerProcess::Read::LINE) << p.name;
            ASSERT_EQ(line, "ready") << p.name;
            std::ifstream(pidFile) >> sleeper;
            ASSERT_GT(sleeper, 0) << p.name;
            // Without this, a child that never ran would pass the check after the block.
            EXPECT_FALSE(hasEnded(sleeper)) << p.name;
        }
        EXPECT_TRUE(hasEnded(sleeper)) << p.name << ": its child " << sleeper << " lives on";
        // Keeps a failed case from leaving a sleeper behind after the test.
        if (!hasEnded(sleeper)) kill(sleeper, SIGKILL);
    }
    // The same through a whole match, which ends its peer when the games are over.
    std::filesystem::remove(pidFile);
    MatchOptions o = selfMatch(2);
    // The script's "ready" line reaches the match ahead of the engine's own answers, and the match
    // has to get past it.
    o.peerCommand = {"/bin/sh", "-c", child + engine};
    std::ostringstream out;
    MatchTotals t;
    std::string error;
    ASSERT_TRUE(runEngineMatch(testEngine(), o, out, t, error)) << error;
    pid_t sleeper = 0;
    std::ifstream(pidFile) >> sleeper;
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(hasEnded(sleeper)) << "the match peer's child " << sleeper << " lives on";
    if (!hasEnded(sleeper)) kill(sleeper, SIGKILL);
    std::filesystem::remove(pidFile);
}

// The real program on pipes, as a GUI drives it: answers are flushed line by line and a bad
// or overlong line costs one error line.
TEST(NboardProgram, AnswersOverPipesAndSurvivesBadInput) {
    auto started = PeerProcess::start({REVERSI_ENGINE_PROGRAM, "nboard"});
    ASSERT_TRUE(started) << started.error;
    PeerProcess& engine = **started.value;
    // Each answer is the start of the expected line, and an empty one means that the command gives
    // no reply. An unexpected reply to such a command would still show, as the next read would get
    // it in place of the expected line. The three unprintable bytes come back as question marks,
    // and 200000 characters go well over the 65600 limit.
    const std::vector<std::pair<std::string, std::string>> exchanges = {
        {"nboard 2", "set myname reversi-engine"},
        {"ping 1", "pong 1"},
        {std::string("\x01\x02\xff garbage"), "status error: unknown command '\?\?\?'"},
        {std::string(200000, 'y'), "status error: line longer than 65600 bytes ignored"},
        {"set game (;GM[Othello]BO[8 nonsense];)", "status error: game not read: offset "},
        {"set depth 1", ""},
        {"move f5", ""},
        {"go", "=== "},
        {"ping 2", "pong 2"},
    };
    std::string line;
    for (const auto& [command, answer] : exchanges) {
        ASSERT_TRUE(engine.send(command));
        if (answer.empty()) continue;
        ASSERT_EQ(engine.readLine(line, 10s), PeerProcess::Read::LINE) << command;
        EXPECT_EQ(line.rfind(answer, 0), 0u) << command << " -> " << line;
        if (command == "go") {
            // The move follows "=== " and so starts at offset 4. It must be legal after f5, which
            // shows that the move sent before was played.
            EXPECT_TRUE(GameRecord(gameOf("f5"))
                            .current()
                            .isLegal(*notation::parseMove(line.substr(4, 2))))
                << line;
            // A search answers with a second line, which has to be taken here or the next ping
            // would read it as its pong.
            ASSERT_EQ(engine.readLine(line, 10s), PeerProcess::Read::LINE);
            EXPECT_EQ(line.rfind("nodestats ", 0), 0u) << line;
        }
    }
}

}  // namespace
