#include "common/dense_matrix.h"

#include <cstdio>
#include <cstdlib>

void out_of_memory(std::size_t bytes) {
  std::fprintf(stderr, "out of memory (%zu bytes)\n", bytes);
  std::fflush(stdout);
  std::_Exit(EXIT_FAILURE);
}

namespace {

void* checked_alloc(std::size_t bytes) {
  void* p = std::malloc(bytes);
  // malloc(0) may return a null pointer, and that is no failure: nothing is
  // ever read through it, and free(nullptr) does nothing.
  if (!p && bytes != 0) out_of_memory(bytes);
  return p;
}

}  // namespace

double* alloc_doubles(int n) {
  return static_cast<double*>(checked_alloc(sizeof(double) * static_cast<std::size_t>(n)));
}

DenseMatrix alloc_row_pointers(int n) {
  return static_cast<DenseMatrix>(checked_alloc(sizeof(double*) * static_cast<std::size_t>(n)));
}

void free_doubles(double* v) { std::free(v); }

void free_row_pointers(DenseMatrix A) { std::free(A); }

DenseMatrix dense_alloc(int n) {
  DenseMatrix A = alloc_row_pointers(n);
  for (int i = 0; i < n; ++i) A[i] = alloc_doubles(n);
  return A;
}

void dense_free(DenseMatrix A, int n) {
  for (int i = 0; i < n; ++i) free_doubles(A[i]);
  free_row_pointers(A);
}
