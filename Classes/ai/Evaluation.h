// Static evaluation of a board from the viewpoint of one side (BLACK or WHITE).
//
//   evaluatePosition(c)  the pattern evaluation: the constant of the ply's record (even or odd
//                        ply) plus 46 table lookups, summed modulo 2^16 and returned as a
//                        signed 16-bit value, 128 units per disc. A side without discs scores
//                        -WIPEOUT_SCORE (+ for the other). Without evaluation data it is 0.
//   finalScore(c)        a finished game: GAME_OVER_SCORE + the margin with the empty squares
//                        given to the winner, negative for the loser, 0 for a draw.
//   evaluateLeaf(c)      what the searches call at a leaf: finalScore at ply 60, else
//                        evaluatePosition.
//
// All three read the board's cells, ply and disc counts of its ply; the search roots set
// the disc counts of their ply and makeMove keeps them below. The first evaluation at a ply
// whose record is not prepared interpolates it (EvalStages.h); after that a call is 46 loads.
//
// The indexed forms give the same values from black's 46 pattern indices (PatternTables.h)
// and the disc counts of `ply`, for a search that keeps the indices as it moves.
#pragma once

#include <cstdint>

#include "ai/Scores.h"
#include "engine/Types.h"

class BoardState;

int evaluatePosition(const BoardState& board, Color c);
int evaluateLeaf(const BoardState& board, Color c);
int finalScore(const BoardState& board, Color c);

int evaluateIndices(Color c, int ply, const std::uint16_t* index, int blackDiscs, int whiteDiscs);
int leafOfIndices(Color c, int ply, const std::uint16_t* index, int blackDiscs, int whiteDiscs);
int finalScoreOfCounts(int own, int other);

// evaluateLeaf of the side whose own view the indices are (digit 0 its disc, 2 the other's: for
// white, 3^n - 1 - black's index), read from the tables as black reads them.
int leafOfOwnIndices(int ply, const std::uint16_t* ownIndex, int ownDiscs, int otherDiscs);
