#include "interpolation/interp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/crmath.h"
#include "common/dense_matrix.h"
#include "common/runner.h"

namespace interp {
namespace {

using NodeFn = double (*)(int i, int n);

// The n + 1 nodes of a family, computed once: every call of the node
// function gives the same double, so looking them up changes no result.
double* nodes(NodeFn xk, int n) {
  double* t = alloc_doubles(n + 1);
  for (int i = 0; i <= n; ++i) t[i] = xk(i, n);
  return t;
}

// Points evaluated together: they share every denominator, and their
// independent chains of products overlap in the pipeline. The software
// type's steps run in stages, eight in vector registers at a time, and
// gain up to 32 points; the x87 unit loses beyond 8.
constexpr int kBatch = exact_arith && !x87_arith ? 32 : 8;

// Lagrange form on the nodes t[0..n] at the m <= kBatch points x[0..m),
// into s[0..m). Term i starts from the weight f(t[i]) and takes the ratios
// (x - t[j])/(t[i] - t[j]) one at a time, each one extended quotient, the
// product rounded to double after every factor; the terms are summed in
// increasing i.
void lagrange(const double* t, int n, const double* x, int m, double* s) {
  // The numerators x - t[j] of every term, made once for all terms.
  std::vector<div_mul_numerators<kBatch>> a(static_cast<std::size_t>(n + 1));
  for (int j = 0; j <= n; ++j) {
    for (int k = 0; k < m; ++k) a[static_cast<std::size_t>(j)].set(k, x[k], t[j]);
  }
  for (int k = 0; k < m; ++k) s[k] = 0;
  for (int i = 0; i <= n; ++i) {
    const double w = f(t[i]);
    double p[kBatch];
    for (int k = 0; k < m; ++k) p[k] = w;
    for (int j = 0; j <= n; ++j) {
      if (j == i) continue;
      const extended b = extended(t[i]) - t[j];
      div_mul_to_double(a[static_cast<std::size_t>(j)], b, p, m);
    }
    for (int k = 0; k < m; ++k) s[k] = sum_to_double(s[k], p[k]);
  }
}

double L(NodeFn xk, int n, double x) {
  double* t = nodes(xk, n);
  double s;
  lagrange(t, n, &x, 1, &s);
  free_doubles(t);
  return s;
}

double MAX(NodeFn xk, int n, int first, int last) {
  double* t = nodes(xk, n);
  double m = 0;
  for (int i0 = first; i0 < last; i0 += kBatch) {
    const int count = i0 + kBatch <= last ? kBatch : last - i0;
    double x[kBatch], s[kBatch];
    for (int k = 0; k < count; ++k) x[k] = y(i0 + k);
    lagrange(t, n, x, count, s);
    for (int k = 0; k < count; ++k) {
      const double e = to_double(extended(f(x[k])) - s[k]);
      if (std::fabs(e) > m) m = std::fabs(e);
    }
  }
  free_doubles(t);
  return m;
}

NodeFn node_fn(Nodes family) { return family == Nodes::equally_spaced ? x1 : x2; }

// Samples per task for n intervals: an evaluation costs about n(n + 1)
// ratios, so 32 samples at n = 40 and as many ratios elsewhere, in whole
// batches.
int block_samples(int n) {
  const int ratios = 32 * 40 * 41;
  const int count = (ratios / std::max(1, n * (n + 1)) + kBatch - 1) / kBatch * kBatch;
  return count < kBatch ? kBatch : count > samples ? samples : count;
}

}  // namespace

double f(double x) { return to_double(EXT(1.0) / (extended(x) * x + 1)); }

// The quotient is extended: with integer division 10i/n the nodes would
// collapse onto whole numbers.
double x1(int i, int n) { return to_double(extended(i * 10) / n - 5); }

// The cosine takes a double, so the extended angle is rounded first.
double theta(int i, int n) { return to_double((2 * i + 1) * pi_ext / (2 * (n + 1))); }

double x2(int i, int n) { return to_double(-5 * extended(cr::cos(theta(i, n)))); }

double L1(int n, double x) { return L(x1, n, x); }

double L2(int n, double x) { return L(x2, n, x); }

// Extended steps: in double, i*10/500 - 5 misses the nearest double for
// some i (y(28) would be the neighbour of -4.44).
double y(int i) { return to_double(extended(i * 10) / last_sample - 5); }

double MAX1(int n) { return MAX(x1, n, 0, samples); }

double MAX2(int n) { return MAX(x2, n, 0, samples); }

double max_error_part(Nodes family, int n, int first, int last) {
  return MAX(node_fn(family), n, first, last);
}

void max_errors(std::span<const int> ns, std::span<double> max1, std::span<double> max2) {
  struct Block {
    Nodes family;
    std::size_t j;
    int first, last;
    double m;
  };
  // The largest n first, so that the longest tasks start first.
  std::vector<Block> blocks;
  for (std::size_t j = ns.size(); j-- > 0;) {
    const int step = block_samples(ns[j]);
    for (Nodes family : {Nodes::equally_spaced, Nodes::chebyshev}) {
      for (int first = 0; first < samples; first += step) {
        blocks.push_back({family, j, first, first + step < samples ? first + step : samples, 0});
      }
    }
  }
  run_tasks(static_cast<int>(blocks.size()), [&](int b) {
    Block& c = blocks[static_cast<std::size_t>(b)];
    c.m = max_error_part(c.family, ns[c.j], c.first, c.last);
  });
  // Each maximum over its blocks in sample order (the order of the table),
  // as the loop over all samples takes it.
  for (std::size_t j = 0; j < ns.size(); ++j) max1[j] = max2[j] = 0;
  for (const Block& c : blocks) {
    double& m = (c.family == Nodes::equally_spaced ? max1 : max2)[c.j];
    if (c.m > m) m = c.m;
  }
}

}  // namespace interp
