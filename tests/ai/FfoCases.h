// Positions of the French federation's endgame suite with their exact scores, shared by the
// solver's tests on one thread and on many.
#pragma once

struct FfoCase {
    // A label, not a place in the array: 1 stands at index 0 and 24 comes before 23 at the end, so
    // find a case by comparing this field.
    int number;
    // Rows 1 to 8 in turn, each from a to h, with X and O for discs and - for an empty square. In
    // case 1 the best move g8 is character 7 * 8 + 6 = 62, counted from 0.
    const char* cells;
    // The side to move, X or O as in cells.
    char side;
    // Final disc difference under best play, seen by the side to move: -8 in case 9 means O still
    // loses by 8, and 0 in case 4 is a draw.
    int score;
    // Square names separated by spaces. Case 4 has two, h8 and a5, so look a move up in the list
    // instead of comparing whole strings.
    const char* bestMoves;  // every move reaching the score
};

// Positions of the French federation's endgame suite, with their exact scores.
inline constexpr FfoCase FFO_CASES[] = {
    {1, "--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO--", 'X', 18, "g8"},
    {2, "-XXXXXX---XOOOO--XOXXOOX-OOOOOOOOOOOXXOOOOOXXOOX--XXOO----XXXXX-", 'X', 10, "a4"},
    {3, "----OX----OOXX---OOOXX-XOOXXOOOOOXXOXXOOOXXXOOOOOXXXXOXO--OOOOOX", 'X', 2, "d1"},
    {4, "-XXXXXX-X-XXXOO-XOXXXOOXXXOXOOOX-OXOOXXX--OOOXXX--OOXX----XOXXO-", 'X', 0, "h8 a5"},
    {5, "-OOOOO----OXXO-XXXOXOXX-XXOXOXXOXXOOXOOOXXXXOO-OX-XOOO---XXXXX--", 'X', 32, "g8"},
    {6, "--OXXX--OOOXXX--OOOXOXO-OOXOOOX-OOXXXXXXXOOXXOX--OOOOX---XXXXXX-", 'X', 14, "a1 h3"},
    {7, "--OXXO--XOXXXX--XOOOXXXXXOOXXXXXXOOOOXXX-XXXXXXX--XXOOO----XXOO-", 'X', 8, "a6"},
    {8, "---X-X--X-XXXX--XXXXOXXXXXXOOOOOXXOXXXO-XOXXXXO-XOOXXX--XOOXXO--", 'O', 8, "e1"},
    {9, "--XOXX--O-OOXXXX-OOOXXXX-XOXXXOXXXOXOOOXOXXOXOXX--OXOO----OOOO--", 'O', -8, "g7 a4"},
    {10, "-XXXX-----OXXX--XOXOXOXXOXOXXOXXOXXOXOOOXXXOXOOX--OXXO---OOOOO--", 'O', 10, "b2"},
    {11, "---O-XOX----XXOX---XXOOXO-XXOXOXXXXOOXOX-XOOXXXXXOOOXX-XOOOOOOO-", 'O', 30, "b3"},
    {12, "--O--O--X-OOOOX-XXOOOXOOXXOXOXOOXXOXXOOOXXXXOOOO--OXXX---XXXXX--", 'O', -8, "b7"},
    {13, "--XXXXX--OOOXX---OOOXXXX-OXOXOXXOXXXOXXX--XOXOXX--OXOOO--OOOOO--", 'X', 14, "b7"},
    {14, "--XXXXX---OOOX---XOOXXXX-OOOOOOOOOOXXXOOOOOXXOOX--XXOO----XXXXX-", 'X', 18, "a3"},
    {15, "----O------OOX---OOOXX-XOOOXOOOOOXXOXXOOOXXXOOOOOXXXOOXO--OOOOOX", 'X', 4, "g3 b8"},
    {16, "-XXXXXX-X-XXXOO-XOXXXOOXXOOXXXOX-OOOXXXX--OOXXXX---OOO----XOX-O-", 'X', 24, "f8"},
    {17, "-OOOOO----OXXO-XXXOOOXX-XXOXOXXOXXOOXOOOXXXXOO-OX-XOO----XXXX---", 'X', 8, "f8"},
    {18, "-XXX------OOOX--XOOOOOXXOXOXOOXXOXXOOOOOXXXOXOOX--OXXO---OOOOO--", 'X', -2, "g2"},
    {19, "--OXXO--XOXXXX--XOOOOXXXXOOOXXXXX-OOOXXX--OOOOXX--XXOOO----XXOO-", 'X', 8, "b6"},
    {20, "XXXOXXXXOXXXXXXXOOXXXXXXOOOXXXXXOOOXXOO-OOOOO---OOOOOOO-OOOOOOO-", 'X', 6, "h5"},
    {21, "OOOOOOOOXOOXXX--XXOOXOO-XOXOOO--XOOOOX--XOOXOO--XOOOOO--XXXX----", 'O', 0, "g5"},
    {22, "--OOOO--X-OOOOO-XXOOXOXXXOXOXXXXXXXOXXXX-XXOXOXX--OXXX-X----X---", 'O', 2, "g8"},
    {24, "--O--O-----OOOX--X-XOXOO--XXXOOOXXXXOOOOXXXOXXOOXXXXXX--XOXX-O--", 'O', 0, "c3"},
    {23, "--O-------OOX---OOOXXXO-OOOOXOXXXXXOOXOXXXXXXOOXX-XXXXOX--XXXX--", 'X', 4, "a2"},
};
