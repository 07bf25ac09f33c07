// Iterative solution of A x = b: Gauss-Seidel and SOR sweeps, the
// maximum-norm stopping measure, and the choice of the best relaxation factor.
//
// A is a DenseMatrix of order n (row pointers) with a non-zero diagonal.
// A, b and the start vector x0 are only read; every call iterates on a copy
// of x0 of its own.
#pragma once

// Inftynum: the infinity-norm distance max |x[i] - y[i]| over i < n (0 when
// n <= 0). A NaN difference never becomes the maximum.
double Inftynum(const double* x, const double* y, int n);

// GS: Gauss-Seidel iteration from x0 until two successive iterates differ
// by less than eps (Inftynum), at most N - 1 sweeps. Writes the sweep count
// (N when the test never succeeded) and the last iterate.
void GS(const double* const* A, const double* b, const double* x0, int n, double eps, int N);

// One SOR sweep with factor omega on the iterate x (n values, in/out): first
// copies x into x_prev (out), then updates x[0], x[1], ... in turn. Stops at
// the first row whose new value exceeds 1e8 in magnitude and returns that
// row, leaving the rows after it unchanged; returns -1 when no row does.
int SORSweep(const double* const* A, const double* b, double* x, double* x_prev, int n, double omega);

// SOR: successive over-relaxation with factor omega from x0, stopped as GS is
// or by the divergence guard of SORSweep. Writes a line break, then either
// the sweep count and the solution or the non-convergence line. Returns the
// count (1 ... N-1), or N when the run did not converge.
int SOR(const double* const* A, const double* b, const double* x0, int n, double eps, int N, double omega);

// FINDM: the index in 1 ... count-1 of the first smallest counts[i]
// (count >= 2); counts[0] is not looked at.
int FINDM(const int* counts, int count);

// Writes the best factor of a table of SOR results, counts[k] for
// omega = k/50 (k = 1 ... count-1), as "omega=k/50=...". When every run hit
// the limit N, no factor is best and the line says so instead.
void PrintBest(const int* counts, int count, int N);
