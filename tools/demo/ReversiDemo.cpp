// A game against the computer in the terminal, through the same facade the play scene uses.
// Commands: a square such as d3, "undo", "quit". Usage: reversi-demo [black|white] [level].
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/Engine.h"
#include "engine/Notation.h"

namespace {

constexpr int DEFAULT_LEVEL = 10;

// Row y is labelled y + 1, matching the names the player types: d3 is x = 3, y = 2.
void printBoard(const Engine& engine) {
    std::printf("\n   a b c d e f g h\n");
    for (int y = 0; y < 8; ++y) {
        std::printf(" %d", y + 1);
        for (int x = 0; x < 8; ++x) {
            const int disk = engine.getDisk(x, y);
            // Empty squares stay blank on screen, the player's legal ones dotted.
            const char mark = disk != EMPTY ? notation::cellMark(disk)
                              : engine.turnColor == engine.userColor && engine.isCanFlip(x, y)
                                  ? '.'
                                  : ' ';
            std::printf(" %c", mark);
        }
        std::printf("\n");
    }
    std::printf("   X %d  O %d\n", engine.getDiskCount(BLACK), engine.getDiskCount(WHITE));
}

// Returns false when the player wants to stop (or input ends).
bool playerTurn(Engine& engine) {
    // Asks again until a command changes the game or ends it; a refused one leaves the position as
    // it was.
    for (;;) {
        std::printf("your move (X=black O=white, '.' legal; undo, quit): ");
        // The prompt has no newline, so it is flushed to show before the input is awaited.
        std::fflush(stdout);
        std::string command;
        if (!(std::cin >> command) || command == "quit") return false;
        if (command == "undo") {
            // Returning hands control back to the main loop, which draws the restored position and
            // looks again at whose turn it is.
            if (engine.undo()) return true;
            std::printf("nothing to take back\n");
            continue;
        }
        const auto square = notation::parseSquareName(command);
        // The parsed square is empty for text that names none, so it is tested before being
        // dereferenced.
        if (square && engine.isCanFlip(squareColumn(*square), squareRow(*square))) {
            engine.playUser(squareColumn(*square), squareRow(*square));
            return true;
        }
        std::printf("not a legal move: %s\n", command.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Any other first argument, or none, gives the player black.
    const bool playerWhite = argc > 1 && std::string(argv[1]) == "white";
    const int level = argc > 2 ? std::atoi(argv[2]) : DEFAULT_LEVEL;
    Engine& engine = *Engine::getInstance();
    engine.newGame();
    engine.userColor = playerWhite ? WHITE : BLACK;
    // The level is set for the computer's colour, so userColor has to be assigned first.
    engine.setLevel(engine.getOpponentColor(engine.userColor), level);

    while (!engine.isGameOver()) {
        printBoard(engine);
        // Passing is settled before either side is asked to move; without this, a player with no
        // legal square could only undo or quit.
        if (!engine.isCanPlay(engine.turnColor)) {
            std::printf("%s must pass\n",
                        engine.turnColor == engine.userColor ? "you" : "computer");
            engine.pass();
        } else if (engine.turnColor == engine.userColor) {
            // Quitting or the end of input leaves at once, with no result line.
            if (!playerTurn(engine)) return 0;
        } else {
            std::printf("computer plays %s\n", notation::squareName(engine.playCom()).c_str());
        }
    }
    // The loop draws the board before a turn, not after it, so the final position is drawn here.
    printBoard(engine);
    const int mine = engine.getDiskCount(engine.userColor);
    const int theirs = engine.getDiskCount(engine.getOpponentColor(engine.userColor));
    std::printf("%s %d-%d\n",
                mine > theirs   ? "you win"
                : mine < theirs ? "you lose"
                                : "draw",
                mine, theirs);
    return 0;
}
