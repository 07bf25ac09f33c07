// Jacobi: all eigenpairs of a real symmetric matrix by plane rotations.
#pragma once

#include "common/dense_matrix.h"

namespace eigen {

// The number of rotations Jacobi makes before it gives up.
inline constexpr int jacobi_limit = 100000000;

// Jacobi: the Jacobi rotation method. Each step annihilates the
// off-diagonal entry of largest magnitude (the first in row-major order on a
// tie) and its mirror, until the sum of squares of all off-diagonal entries
// is at most eps.
//   A       in/out  n row pointers, each to n doubles; symmetric. Overwritten,
//                   stays exactly symmetric; on success its diagonal holds
//                   the eigenvalues.
//   n       in      the order, n >= 2
//   eps     in      the bound on the off-diagonal sum of squares (no square
//                   root)
//   lambda  out     n doubles: lambda[j] = A[j][j] after the last rotation
//   V       out     n row pointers, each to n doubles: column k is the
//                   eigenvector of lambda[k]
// Returns 1 when the test succeeded within jacobi_limit rotations.
// Failure: returns 0; A, lambda and V then hold the state after the last
// rotation. A NaN entry or a negative eps always fails.
int Jacobi(DenseMatrix A, int n, double eps, double* lambda, DenseMatrix V);

// Called after rotation k with its pivot (p, q), the off-diagonal sum of
// squares S it left, and the matrix.
using RotationHook = void (*)(void* ctx, int k, int p, int q, double S, const DenseMatrix A, int n);

// Jacobi with the rotation limit as a parameter and an optional hook; for
// the program's tests, which watch the rotations or need a small limit.
int jacobi_run(DenseMatrix A, int n, double eps, double* lambda, DenseMatrix V, int limit,
               RotationHook hook = nullptr, void* ctx = nullptr);

}  // namespace eigen
