// train-match: games between two engines that may hold different evaluation data, each in a
// process of its own (the engine's state is process-wide), as the game plays: each side's
// engine follows the whole game and chooses its moves at its level.
//
//   train-match --a-data DIR --b-data DIR --a-level L --b-level L --openings FILE
//               [--first G] [--games N]
//
// Game g replays opening g / 2 of the file (square names, one opening a line, passes left
// out), with A playing black in the even games and white in the odd ones. One line per game,
// then a summary from A's side.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineSession.h"
#include "InputFile.h"
#include "MoveListText.h"
#include "Options.h"
#include "engine/GamePosition.h"
#include "engine/Notation.h"

namespace {

using namespace train;

// One engine in a child process, driven over two pipes by one-line commands:
//   new LEVEL COLOR   a new game; the engine plays COLOR at LEVEL
//   play SQUARE|pass  the move (or pass) of whoever is to move
//   go                the engine moves for the side to move; answers the square
class Player {
  public:
    Player(const std::string& dataDir) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::exit(1);
        pid_ = fork();
        if (pid_ < 0) std::exit(1);
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(dataDir, fdopen(toChild[0], "r"), fdopen(fromChild[1], "w"));
            std::_Exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        to_ = fdopen(toChild[1], "w");
        from_ = fdopen(fromChild[0], "r");
    }
    ~Player() {
        std::fclose(to_);
        std::fclose(from_);
        waitpid(pid_, nullptr, 0);
    }

    std::string ask(const std::string& command) {
        std::fprintf(to_, "%s\n", command.c_str());
        std::fflush(to_);
        char line[64] = {};
        if (!std::fgets(line, sizeof line, from_)) {
            std::fprintf(stderr, "error: a player stopped\n");
            std::exit(1);
        }
        std::string reply = line;
        while (!reply.empty() && reply.back() == '\n') reply.pop_back();
        return reply;
    }

  private:
    static void serve(const std::string& dataDir, FILE* in, FILE* out) {
        Engine* engine = startEngine(dataDir);
        char line[64];
        while (std::fgets(line, sizeof line, in)) {
            std::string command = line;
            if (command.rfind("new ", 0) == 0) {
                int level = 0, color = 0;
                std::sscanf(command.c_str(), "new %d %d", &level, &color);
                engine->newGame();
                engine->setLevel(color, level);
                engine->userColor = opponent(color);
                std::fprintf(out, "ok\n");
            } else if (command.rfind("play ", 0) == 0) {
                const Square s = parseSquareName(command.substr(5, 2));
                if (s == NO_MOVE) {
                    engine->pass();
                } else {
                    engine->playUser(squareColumn(s), squareRow(s));
                }
                std::fprintf(out, "ok\n");
            } else if (command.rfind("go", 0) == 0) {
                const Square s = engine->playCom();
                std::fprintf(out, "%s\n", squareText(s).c_str());
            } else {
                std::fprintf(out, "error\n");
            }
            std::fflush(out);
        }
    }

    pid_t pid_;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// The openings of the file; none, with the reason said, when it cannot be read.
std::vector<std::vector<Square>> readOpenings(const std::string& path) {
    std::vector<std::vector<Square>> openings;
    if (path.empty()) return openings;
    InputFile in(path);
    if (!in) std::fprintf(stderr, "error: %s\n", in.error().c_str());
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        std::vector<Square> moves;
        if (!line.empty() && line[0] != '#' && parseMovesText(line, moves))
            openings.push_back(moves);
    }
    return openings;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o(argc, argv);
    const std::string aData = o.text("--a-data"), bData = o.text("--b-data");
    const int aLevel = o.number("--a-level", -1), bLevel = o.number("--b-level", -1);
    const int first = o.number("--first", 0), games = o.number("--games", 2);
    const auto openings = readOpenings(o.text("--openings"));
    if (aData.empty() || bData.empty() || aLevel < 0 || aLevel > 100 || bLevel < 0 ||
        bLevel > 100 || openings.empty() || games < 1 || !o.ok()) {
        std::fprintf(stderr,
                     "usage: train-match --a-data DIR --b-data DIR --a-level L --b-level L "
                     "--openings FILE [--first G] [--games N]\n");
        return 2;
    }
    Player a(aData), b(bData);
    int wins = 0, draws = 0, losses = 0, margin = 0;
    for (int g = first; g < first + games; ++g) {
        const auto& opening = openings[(g / 2) % openings.size()];
        const Color aColor = g % 2 == 0 ? BLACK : WHITE;
        a.ask("new " + std::to_string(aLevel) + " " + std::to_string(aColor));
        b.ask("new " + std::to_string(bLevel) + " " + std::to_string(opponent(aColor)));
        GamePosition p = GamePosition::start();
        auto play = [&](Square s) {
            const std::string command =
                "play " + notation::squareName(s, notation::PassSpelling::WORD);
            a.ask(command);
            b.ask(command);
        };
        bool openingOk = true;
        for (Square s : opening) {
            if (!p.canMove()) {
                play(NO_MOVE);
                p.pass();
            }
            if (!p.play(s)) {
                openingOk = false;
                break;
            }
            play(s);
        }
        if (!openingOk) {
            std::fprintf(stderr, "error: opening %d is not legal\n", g / 2);
            return 1;
        }
        while (!p.isOver()) {
            if (!p.canMove()) {
                play(NO_MOVE);
                p.pass();
                continue;
            }
            Player& mover = p.side() == aColor ? a : b;
            Player& other = p.side() == aColor ? b : a;
            const Square s = parseSquareName(mover.ask("go"));
            if (!p.play(s)) {
                std::fprintf(stderr, "error: game %d: an engine played an illegal move\n", g);
                return 1;
            }
            other.ask("play " + squareText(s));
        }
        const int m = aColor == BLACK ? p.finalMargin(BLACK) : -p.finalMargin(BLACK);
        wins += m > 0;
        draws += m == 0;
        losses += m < 0;
        margin += m;
        std::printf("game %d opening=%d a_color=%s a_margin=%d\n", g, g / 2,
                    aColor == BLACK ? "black" : "white", m);
        std::fflush(stdout);
    }
    std::printf("match games=%d a_wins=%d draws=%d a_losses=%d a_points=%.1f a_margin=%d\n", games,
                wins, draws, losses, wins + 0.5 * draws, margin);
    return 0;
}
