// The 9x9 test system A x = b shared by gauss_pivot and iter_solve.
//
// Whole-number entries (exact in double); A is strictly diagonally dominant
// by rows and not symmetric (A[0][5] = -10 but A[5][0] = 0, A[1][4] = -11 but
// A[4][1] = 0). Each program copies these values into storage of its own.
#pragma once

namespace TestSystem9 {

inline constexpr int n = 9;

inline constexpr double A[9][9] = {
    {31, -13, 0, 0, 0, -10, 0, 0, 0},   //
    {-13, 35, -9, 0, -11, 0, 0, 0, 0},  //
    {0, -9, 31, -10, 0, 0, 0, 0, 0},    //
    {0, 0, -10, 79, -30, 0, 0, 0, -9},  //
    {0, 0, 0, -30, 57, -7, 0, -5, 0},   //
    {0, 0, 0, 0, -7, 47, -30, 0, 0},    //
    {0, 0, 0, 0, 0, -30, 41, 0, 0},     //
    {0, 0, 0, 0, -5, 0, 0, 27, -2},     //
    {0, 0, 0, -9, 0, 0, 0, -2, 29},     //
};

inline constexpr double b[9] = {-15, 27, -23, 0, -20, 12, -7, 7, 10};

}  // namespace TestSystem9
