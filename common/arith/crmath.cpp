#include "common/arith/crmath.h"

#include <array>
#include <bit>
#include <limits>

// Fixed-point arithmetic on words of 64 bits, every constant computed by the
// compiler from its series. A unit (ulp) of an N-word fraction is 2^-64N;
// every product and quotient truncates, with an error below one unit. The
// error bounds below count in these units.

namespace cr {
inline namespace NUMERIC_SOFT_ABI {
namespace {

using u64 = std::uint64_t;
using soft::mul64;
using soft::U128;

// A fraction of N words, least significant first: sum w[i] 2^(64(i - N)).
template <int N>
struct Fix {
  u64 w[N];
  constexpr u64& operator[](int i) { return w[i]; }
  constexpr const u64& operator[](int i) const { return w[i]; }
};

template <int N>
constexpr bool is_zero(const Fix<N>& a) {
  for (u64 v : a.w)
    if (v != 0) return false;
  return true;
}

template <int N>
constexpr bool less(const Fix<N>& a, const Fix<N>& b) {
  for (int i = N - 1; i >= 0; --i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

// a += b modulo 2^64N.
template <int N>
constexpr void add_to(Fix<N>& a, const Fix<N>& b) {
  u64 c = 0;
  for (int i = 0; i < N; ++i) {
    const u64 s = a[i] + b[i];
    const u64 t = s + c;
    c = (s < b[i]) | (t < s);
    a[i] = t;
  }
}

// a -= b modulo 2^64N.
template <int N>
constexpr void sub_from(Fix<N>& a, const Fix<N>& b) {
  u64 c = 0;
  for (int i = 0; i < N; ++i) {
    const u64 d = a[i] - b[i];
    const u64 t = d - c;
    c = (a[i] < b[i]) | (d < c);
    a[i] = t;
  }
}

template <int N>
constexpr Fix<N> operator+(Fix<N> a, const Fix<N>& b) {
  add_to(a, b);
  return a;
}

template <int N>
constexpr Fix<N> operator-(Fix<N> a, const Fix<N>& b) {
  sub_from(a, b);
  return a;
}

// a * b truncated to N words (below one unit short of the exact product).
template <int N>
constexpr Fix<N> operator*(const Fix<N>& a, const Fix<N>& b) {
  u64 r[2 * N] = {};
  for (int i = 0; i < N; ++i) {
    u64 c = 0;
    for (int j = 0; j < N; ++j) {
      // At most (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1: no overflow.
      U128 p = mul64(a[i], b[j]);
      p.lo += r[i + j];
      p.hi += p.lo < r[i + j];
      p.lo += c;
      p.hi += p.lo < c;
      r[i + j] = p.lo;
      c = p.hi;
    }
    r[i + N] = c;
  }
  Fix<N> out{};
  for (int i = 0; i < N; ++i) out[i] = r[i + N];
  return out;
}

// a * 2^-s, truncated; s >= 0.
template <int N>
constexpr Fix<N> shr(const Fix<N>& a, int s) {
  Fix<N> r{};
  const int q = s / 64, b = s % 64;
  for (int i = 0; i + q < N; ++i) {
    u64 v = a[i + q] >> b;
    if (b != 0 && i + q + 1 < N) v |= a[i + q + 1] << (64 - b);
    r[i] = v;
  }
  return r;
}

// a * 2^s modulo 1; s >= 0.
template <int N>
constexpr Fix<N> shl(const Fix<N>& a, int s) {
  Fix<N> r{};
  const int q = s / 64, b = s % 64;
  for (int i = N - 1; i - q >= 0; --i) {
    u64 v = a[i - q] << b;
    if (b != 0 && i - q - 1 >= 0) v |= a[i - q - 1] >> (64 - b);
    r[i] = v;
  }
  return r;
}

// Leading zero bits (64N for zero).
template <int N>
constexpr int clz(const Fix<N>& a) {
  for (int i = N - 1; i >= 0; --i)
    if (a[i] != 0) return (N - 1 - i) * 64 + std::countl_zero(a[i]);
  return 64 * N;
}

// The M most significant words of a (truncated), M <= N.
template <int M, int N>
constexpr Fix<M> top(const Fix<N>& a) {
  Fix<M> r{};
  for (int i = 0; i < M; ++i) r[i] = a[N - M + i];
  return r;
}

// a as the low words of M >= N words (the same integer).
template <int M, int N>
constexpr Fix<M> widen(const Fix<N>& a) {
  Fix<M> r{};
  for (int i = 0; i < N; ++i) r[i] = a[i];
  return r;
}

// (q + a)/d truncated, for a whole part q < d and 2 <= d < 2^32.
template <int N>
constexpr Fix<N> div_small(const Fix<N>& a, u64 d, u64 q = 0) {
  Fix<N> r{};
  u64 rem = q;
  for (int i = N - 1; i >= 0; --i) {
    // rem < d < 2^32, so each step divides a number below 2^64.
    u64 cur = (rem << 32) | (a[i] >> 32);
    const u64 hi = cur / d;
    rem = cur % d;
    cur = (rem << 32) | (a[i] & 0xFFFFFFFFu);
    r[i] = (hi << 32) | (cur / d);
    rem = cur % d;
  }
  return r;
}

template <int N>
constexpr Fix<N> recip(u64 d) {
  return div_small(Fix<N>{}, d, 1);
}

// a * m exactly, one word longer: the top word is the whole part.
template <int N>
constexpr Fix<N + 1> mul_word(const Fix<N>& a, u64 m) {
  Fix<N + 1> r{};
  u64 c = 0;
  for (int i = 0; i < N; ++i) {
    U128 p = mul64(a[i], m);
    p.lo += c;
    p.hi += p.lo < c;
    r[i] = p.lo;
    c = p.hi;
  }
  r[N] = c;
  return r;
}

// The 64 bits of the integer a[0..n) from bit `pos` up (zeros beyond).
constexpr u64 bits_at(const u64* a, int n, int pos) {
  const int q = pos / 64, b = pos % 64;
  u64 v = q < n ? a[q] >> b : 0;
  if (b != 0 && q + 1 < n) v |= a[q + 1] << (64 - b);
  return v;
}

// ---- Constants. Each is within 2 units of its last word: the series run
// with a spare word, whose accumulated truncations (a few hundred units of
// it) stay far below a unit of the words kept.

constexpr int kWide = 5;  // words of the wide evaluation; the fast one has 2

// atan(1/n) = sum (-1)^k / ((2k + 1) n^(2k + 1)); its partial sums stay in
// [0, 1/n], so the alternating updates never wrap.
template <int W>
constexpr Fix<W> atan_inv(u64 n) {
  Fix<W> p = recip<W>(n);
  Fix<W> s = p;
  for (u64 k = 1;; ++k) {
    p = div_small(p, n * n);
    if (is_zero(p)) return s;
    const Fix<W> t = div_small(p, 2 * k + 1);
    if (k % 2 == 1) {
      sub_from(s, t);
    } else {
      add_to(s, t);
    }
  }
}

// pi/4 = 4 atan(1/5) - atan(1/239) (Machin).
template <int W>
constexpr Fix<W> quarter_pi() {
  return shl(atan_inv<W>(5), 2) - atan_inv<W>(239);
}

// Words of 2/pi the reduction reads: enough for the largest double (see
// reduce).
constexpr int kTwoOverPiWords = 24;

constexpr auto kQuarterPi = quarter_pi<kTwoOverPiWords + 2>();

// 2/pi = (1/2)/(pi/4) by long division, one bit at a time; the most
// significant word first: word i holds the bits of weight 2^-(64i + 1) to
// 2^-(64i + 64).
constexpr std::array<u64, kTwoOverPiWords> two_over_pi() {
  constexpr int W = kTwoOverPiWords + 2;
  Fix<W> r{};
  r[W - 1] = u64{1} << 63;
  std::array<u64, kTwoOverPiWords> q{};
  for (int i = 0; i < 64 * kTwoOverPiWords; ++i) {
    // r < pi/4; 2r may pass 1, and then exceeds pi/4 too.
    const bool carry = r[W - 1] >> 63;
    r = shl(r, 1);
    if (carry || !less(r, kQuarterPi)) {
      sub_from(r, kQuarterPi);
      q[static_cast<std::size_t>(i / 64)] |= u64{1} << (63 - i % 64);
    }
  }
  return q;
}

constexpr auto kTwoOverPi = two_over_pi();

// log 2 = 2 atanh(1/3) = sum (2/3) 9^-k / (2k + 1).
template <int W>
constexpr Fix<W> ln2() {
  Fix<W> p = shl(recip<W>(3), 1);
  Fix<W> s = p;
  for (u64 k = 1;; ++k) {
    p = div_small(p, 9);
    if (is_zero(p)) return s;
    add_to(s, div_small(p, 2 * k + 1));
  }
}

constexpr auto kLn2 = ln2<kWide + 2>();

// 1/n! for 2 <= n < count (1/0! and 1/1! are not fractions: left zero).
constexpr int kFactorials = 72;
constexpr std::array<Fix<kWide + 1>, kFactorials> inv_factorials() {
  std::array<Fix<kWide + 1>, kFactorials> f{};
  f[2] = recip<kWide + 1>(2);
  for (int n = 3; n < kFactorials; ++n) f[n] = div_small(f[n - 1], static_cast<u64>(n));
  return f;
}

constexpr auto kInvFactorials = inv_factorials();

// 1/(2k + 1) for 1 <= k < count (k = 0 left zero).
constexpr int kOdds = 72;
constexpr std::array<Fix<kWide>, kOdds> inv_odds() {
  std::array<Fix<kWide>, kOdds> c{};
  for (int k = 1; k < kOdds; ++k) c[k] = recip<kWide>(2 * static_cast<u64>(k) + 1);
  return c;
}

constexpr auto kInvOdds = inv_odds();

template <int N, int W, std::size_t C>
constexpr std::array<Fix<N>, C> truncated(const std::array<Fix<W>, C>& t) {
  std::array<Fix<N>, C> r{};
  for (std::size_t i = 0; i < C; ++i) r[i] = top<N>(t[i]);
  return r;
}

template <int N>
constexpr auto inv_factorial = truncated<N>(kInvFactorials);

template <int N>
constexpr auto inv_odd = truncated<N>(kInvOdds);

// Terms K of the sine and cosine series: 1/(2K + 1)! is below a unit, so
// the first omitted term, z^(K+1)/(2K + 2)! with z < 1, is below a unit too.
template <int N>
constexpr int trig_terms() {
  int k = 1;
  while (!is_zero(inv_factorial<N>[static_cast<std::size_t>(2 * k + 1)])) ++k;
  return k;
}

// Terms K of the series of atanh s / s in z = s^2 < 2^-5: the first omitted
// term is below z^(K+1) < 2^-5(K+1), below a unit.
template <int N>
constexpr int log_terms() {
  return (64 * N) / 5 + 1;
}

static_assert(2 * trig_terms<kWide>() + 2 < kFactorials);
static_assert(log_terms<kWide>() < kOdds);

// ---- Evaluation.

// |f(x)| within err of w 2^exp (w an integer of N + 1 words); neg its sign.
template <int N>
struct Approx {
  bool neg;
  int exp;
  Fix<N + 1> w;
  u64 err;
};

// x = M 2^E, 2^52 <= M < 2^53, for a positive normal double.
struct Split {
  u64 M;
  int E;
};

constexpr Split split(double x) {
  const u64 b = std::bit_cast<u64>(x) & ~(u64{1} << 63);
  const int be = static_cast<int>(b >> 52);
  const u64 f = b & ((u64{1} << 52) - 1);
  if (be == 0) {
    const int sh = std::countl_zero(f) - 11;
    return {f << sh, -1074 - sh};
  }
  return {f | (u64{1} << 52), be - 1075};
}

// |x| = q pi/2 + r with k = q mod 4 and r = (neg ? -1 : 1) R 2^(1 - lz),
// 1/2 <= R < 1: R within 2 units of the exact reduction.
template <int N>
struct Reduced {
  int k;
  bool neg;
  Fix<N> R;
  int lz;
};

// Payne and Hanek's reduction: y = |x| 2/pi from the words of 2/pi that can
// change y mod 4, to 64(N + 2) bits of fraction (G words). The words of
// weight below the last one read, and the truncations, leave the fraction
// less than 1.001 units of G words short; with the error of pi/4, h = |r|/2
// (r = (pi/2)(y - round(y)), the remainder) is within 2.8 units of G words.
// No double's remainder is below 2^-62 (the least, 2^-60.9, is that of
// 6381956970095103 2^797), so R is normalized from at most 62 leading zeros
// and stays within 2.8 2^(62 - 128) + 1 < 2 units of N words.
template <int N>
Reduced<N> reduce(Split a) {
  constexpr int G = N + 2;
  // Words before i0 give multiples of 4; J words after it leave a fraction
  // of s >= 64(N + 3) bits.
  const int i0 = a.E >= 2 ? (a.E - 2) / 64 : 0;
  const int J = (64 * (N + 3) + a.E + 63) / 64 - i0;
  const int s = 64 * (i0 + J) - a.E;
  u64 p[12] = {};
  u64 c = 0;
  for (int t = 0; t < J; ++t) {
    U128 q = mul64(a.M, kTwoOverPi[static_cast<std::size_t>(i0 + J - 1 - t)]);
    q.lo += c;
    q.hi += q.lo < c;
    p[t] = q.lo;
    c = q.hi;
  }
  p[J] = c;
  Fix<G> f{};
  for (int j = 0; j < G; ++j) f[j] = bits_at(p, J + 1, s - 64 * G + 64 * j);
  Reduced<N> r{static_cast<int>(bits_at(p, J + 1, s) & 3), false, {}, 0};
  if (f[G - 1] >> 63) {
    // A fraction of 1/2 or more: the nearest multiple is the next one.
    r.k = (r.k + 1) & 3;
    r.neg = true;
    f = Fix<G>{} - f;
  }
  const Fix<G> h = f * top<G>(kQuarterPi);  // r/2 < pi/8
  r.lz = clz(h);
  r.R = top<N>(shl(h, r.lz));
  return r;
}

// sin or cos of the reduced argument rho = R 2^(1 - lz) <= pi/4, with
// z = rho^2 <= 0.62 (within 6 units):
//   sin rho = rho (1 - Q), Q = z (1/3! - z (1/5! - ...)),
//   cos rho = 1 - P,       P = z (1/2! - z (1/4! - ...)).
// Each Horner step c_k - z h stays positive (z h < c_k/4), and its error
// e_k <= 3 + 0.62 e_(k+1) + 6 h_(k+1) stays below 9 with the omitted terms.
// So Q and P are within 10 units, and sin rho (in units of R) within
// 2 + 10 + 0.11 * 2 + 1 < 16, cos rho within 10 < 16.
template <int N>
Approx<N> sin_cos_reduced(const Reduced<N>& r, bool sine) {
  constexpr int K = trig_terms<N>();
  const Fix<N> z = shr(r.R * r.R, 2 * r.lz - 2);
  const int first = sine ? 3 : 2;  // the factorials 1/(2k + 1)! or 1/(2k)!
  Fix<N> h = inv_factorial<N>[static_cast<std::size_t>(2 * K + first - 2)];
  for (int k = K - 1; k >= 1; --k) h = inv_factorial<N>[static_cast<std::size_t>(2 * k + first - 2)] - z * h;
  const Fix<N> q = z * h;
  if (sine) return {false, 1 - r.lz - 64 * N, widen<N + 1>(r.R - r.R * q), 16};
  return {false, -64 * N, widen<N + 1>(Fix<N>{} - q), 16};
}

template <int N>
Approx<N> sin_cos(double x, bool sine) {
  const Reduced<N> r = reduce<N>(split(x));
  // cos(k pi/2 + r) and sin(k pi/2 + r) by the quadrant k.
  const bool odd = r.k & 1;
  Approx<N> a = sin_cos_reduced(r, sine != odd);
  if (sine) {
    a.neg = (r.k == 0 ? r.neg : r.k == 1 ? false : r.k == 2 ? !r.neg : true) != (x < 0);
  } else {
    a.neg = r.k == 0 ? false : r.k == 1 ? !r.neg : r.k == 2 ? true : r.neg;
  }
  return a;
}

// log x = e log 2 + log m, with m in [sqrt(1/2), sqrt 2], and
// log m = 2 atanh s = 2 s (1 + A), s = (m - 1)/(m + 1), |s| < 0.1716,
// A = z (1/3 + z (1/5 + ...)), z = s^2 < 0.0295.
// s = S 2^-j with 1/4 <= S < 1/2 (a truncated quotient, within 1 unit);
// z within 3 units; every Horner step adds, within 3.2 units; A within 2.2;
// L = S (1 + A) within 1.02 + 1.1 + 1 < 4. log m = L 2^(1 - j).
// For e != 0 the sum is kept in N fraction words and one whole word:
// |e| log 2 within 2 units, log m within 4 + 1, |log x| >= 0.34.
template <int N>
Approx<N> log_eval(double x) {
  const Split a = split(x);
  int e = a.E + 52;
  u64 D = 0, Q = 0;
  bool neg = false;
  // floor(2^52 sqrt 2): above it, m/2 and e + 1.
  constexpr u64 sqrt2 = 0x16A09E667F3BCC;
  constexpr u64 one = u64{1} << 52;
  if (a.M > sqrt2) {
    D = 2 * one - a.M;
    Q = a.M + 2 * one;
    neg = true;
    ++e;
  } else {
    D = a.M - one;
    Q = a.M + one;
  }
  Fix<N> L{};
  int j = 1;
  if (D != 0) {
    // D < Q/4: j >= 1 makes D 2^j / Q lie in [1/4, 1/2).
    j = std::bit_width(Q) - std::bit_width(D) - 1;
    if ((D << j) * 2 >= Q) --j;
    u64 rem = D << j;
    Fix<N> S{};
    for (int i = N - 1; i >= 0; --i) {
      // rem < Q < 2^55: eight bits at a time stay below 2^64.
      u64 w = 0;
      for (int b = 0; b < 8; ++b) {
        rem <<= 8;
        w = (w << 8) | rem / Q;
        rem %= Q;
      }
      S[i] = w;
    }
    const Fix<N> z = shr(S * S, 2 * j);
    constexpr int K = log_terms<N>();
    Fix<N> h = inv_odd<N>[K];
    for (int k = K - 1; k >= 1; --k) h = inv_odd<N>[static_cast<std::size_t>(k)] + z * h;
    L = S + S * (z * h);
  }
  if (e == 0) return {neg, 1 - j - 64 * N, widen<N + 1>(L), 16};
  const u64 ae = static_cast<u64>(e < 0 ? -e : e);
  const Fix<N + 2> eln2 = mul_word(top<N + 1>(kLn2), ae);
  Fix<N + 1> w{};
  for (int i = 0; i <= N; ++i) w[i] = eln2[i + 1];
  const Fix<N + 1> m = shr(widen<N + 1>(L), j - 1);
  if (neg == (e < 0)) {
    add_to(w, m);
  } else {
    sub_from(w, m);
  }
  return {e < 0, -64 * N, w, 16};
}

// The double nearest to w 2^exp, for w > 0 and a normal result.
template <int M>
double nearest(const Fix<M>& w, int exp) {
  const int len = 64 * M - clz(w);
  const int sh = len - 53;
  const u64 mant = bits_at(w.w, M, sh);
  const u64 half = bits_at(w.w, M, sh - 1) & 1;
  bool sticky = false;
  const int low = sh - 1;
  for (int i = 0; i < low / 64; ++i) sticky |= w[i] != 0;
  if (low % 64 != 0) sticky |= (w[low / 64] & ((u64{1} << (low % 64)) - 1)) != 0;
  const u64 up = half & (sticky | (mant & 1));
  // The carry of a rounding up into bit 53 raises the exponent.
  const u64 biased = static_cast<u64>(len - 1 + exp + 1023);
  return std::bit_cast<double>(((biased - 1) << 52) + mant + up);
}

// Ziv's test: the rounding is decided when both ends of the enclosure round
// to the same double. Otherwise `out` gets the centre's rounding.
template <int N>
bool decide(const Approx<N>& a, double& out) {
  const Fix<N + 1> e = widen<N + 1>(Fix<1>{a.err});
  const double lo = nearest(a.w - e, a.exp);
  const double hi = nearest(a.w + e, a.exp);
  const double c = lo == hi ? lo : nearest(a.w, a.exp);
  out = a.neg ? -c : c;
  return lo == hi;
}

// A test build (NUMERIC_CR_COARSE_FAST) keeps 61 bits of the fast
// evaluation and moves it by one of their units, its bound widened to match:
// some 2 % of arguments are then left open, so that a one-ended rounding test,
// or a second evaluation that is not the wide one, gives wrong results.
#ifndef NUMERIC_CR_COARSE_FAST
#define NUMERIC_CR_COARSE_FAST 0
#endif
template <int N>
void coarsen(Approx<N>& a) {
  const int s = 64 * (N + 1) - clz(a.w) - 61;
  if (s <= 5) return;
  // The truncation and the move are within 2 units; the old bound, 16 units
  // of 2^exp, is below a 2^-(s - 4)th of one.
  a.w = shr(a.w, s);
  a.exp += s;
  a.w[0] += 1;
  a.err = 3;
}

template <int N>
Approx<N> eval(detail::Fn fn, double x) {
  Approx<N> a{};
  switch (fn) {
    case detail::Fn::cos:
      a = sin_cos<N>(x, false);
      break;
    case detail::Fn::sin:
      a = sin_cos<N>(x, true);
      break;
    case detail::Fn::log:
      a = log_eval<N>(x);
      break;
  }
  if constexpr (N < kWide) {
    if (NUMERIC_CR_COARSE_FAST) coarsen(a);
  }
  return a;
}

template <int N>
detail::Enclosure enclosure(const Approx<N>& a) {
  detail::Enclosure e{a.neg, a.exp, N + 1, {}, a.err};
  for (int i = 0; i <= N; ++i) e.w[i] = a.w[i];
  return e;
}

// The fast evaluation, and the wide one where it leaves the rounding open.
// The hardest cases known in binary64 need about 2^-126 relative accuracy;
// the wide one's is below 2^-300, so its centre is taken if it ever fails.
// A test build (NUMERIC_CR_WIDE_ONLY) skips the fast one, so that the wide
// one's rounding is checked through the public functions.
#ifndef NUMERIC_CR_WIDE_ONLY
#define NUMERIC_CR_WIDE_ONLY 0
#endif
double finish(detail::Fn fn, double x) {
  double r = 0;
  if (!NUMERIC_CR_WIDE_ONLY && decide(eval<2>(fn, x), r)) return r;
  decide(eval<kWide>(fn, x), r);
  return r;
}

constexpr u64 kAbs = ~(u64{1} << 63);
constexpr u64 kInf = 0x7FF0000000000000;

}  // namespace

double cos(double x) {
  const u64 a = std::bit_cast<u64>(x) & kAbs;
  if (a >= kInf) return x - x;
  // |x| < 2^-27: 1 - x^2/2 < cos x <= 1 and x^2/2 < 2^-55, within half the
  // gap below 1.
  if (a < 0x3E40000000000000) return 1.0;
  return finish(detail::Fn::cos, x);
}

double sin(double x) {
  const u64 a = std::bit_cast<u64>(x) & kAbs;
  if (a >= kInf) return x - x;
  // |x| < 2^-26: |x| - |x|^3/6 < |sin x| <= |x|, and |x|^3/6 < 2^-54 |x|,
  // within half the gap below |x| (zeros and subnormals included).
  if (a < 0x3E50000000000000) return x;
  return finish(detail::Fn::sin, x);
}

double log(double x) {
  const u64 b = std::bit_cast<u64>(x);
  if ((b & kAbs) > kInf) return x + x;  // NaN
  if ((b & kAbs) == 0) return -std::numeric_limits<double>::infinity();
  if (b >> 63) return std::numeric_limits<double>::quiet_NaN();
  if (b == kInf) return x;
  if (x == 1.0) return 0.0;
  return finish(detail::Fn::log, x);
}

namespace detail {

Enclosure evaluate(Fn fn, double x, bool wide) {
  return wide ? enclosure(eval<kWide>(fn, x)) : enclosure(eval<2>(fn, x));
}

bool rounded(Fn fn, double x, bool wide, double& out) {
  return wide ? decide(eval<kWide>(fn, x), out) : decide(eval<2>(fn, x), out);
}

}  // namespace detail

}  // namespace NUMERIC_SOFT_ABI
}  // namespace cr
