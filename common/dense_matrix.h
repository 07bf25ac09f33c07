// Storage shared by the linear-system and eigen programs.
//
// A DenseMatrix of order n is an array of n row pointers, each to its own
// array of n doubles; A[i][j] is row i, column j. The owner allocates the
// pointer array first, then the rows, and frees the rows first, then the
// pointer array. An allocation that fails ends the program with a message on
// standard error and a non-zero status.
#pragma once

#include <cstddef>

using DenseMatrix = double**;

// A failed allocation of `bytes`: the message on standard error, what the
// report has written so far flushed, exit status 1. Safe on any thread: it
// runs no exit handlers while other threads may still be working.
[[noreturn]] void out_of_memory(std::size_t bytes);

// n doubles, uninitialised.
double* alloc_doubles(int n);

// An array of n row pointers, not yet pointing anywhere.
DenseMatrix alloc_row_pointers(int n);

// Frees what alloc_doubles or alloc_row_pointers gave.
void free_doubles(double* v);
void free_row_pointers(DenseMatrix A);

// A whole matrix: the pointer array, then rows 0 ... n-1.
DenseMatrix dense_alloc(int n);

// Frees rows 0 ... n-1 in index order, then the pointer array.
void dense_free(DenseMatrix A, int n);
