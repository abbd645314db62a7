// The mid-game benchmark's positions and searches, shared by `reversi-engine bench` and the
// search benchmark so that both measure the same thing: random openings of 16 to 31 plies
// from one seed, searched full width (noise off) at a fixed depth.
#pragma once

#include <cstdint>
#include <vector>

#include "SuiteFile.h"

class Engine;

constexpr int MIDGAME_BENCH_POSITIONS = 20;
constexpr int MIDGAME_BENCH_DEPTHS[] = {8, 10, 12};

struct MidgameFigures {
    std::uint64_t nodes = 0;
    double seconds = 0;
    std::uint64_t digest = 0;  // of the moves and scores: a change of behaviour shows here
};

// The same positions on every run, each with a move for its side to move.
std::vector<Position> midgameBenchPositions(Engine& engine);
// Each position searched at depth from a fresh root; the engine's noise is off meanwhile.
MidgameFigures searchMidgameBench(Engine& engine, const std::vector<Position>& positions,
                                  int depth);
