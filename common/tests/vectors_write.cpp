// Writes the test vectors that vectors_test checks on every target: each
// operation of soft::Extended and the rounding to double on operands chosen
// by the class of their result, with the x87 unit's answer, and cr::cos,
// cr::sin, cr::log on hard arguments, with MPFR's correctly rounded value.
// Runs on x86 only, where the unit gives the truth; the file is committed,
// so that targets without the unit (and cross builds without MPFR) carry it.
//
//   vectors_write OUT
//
// Every draw of the random stream is sequenced, so that every compiler
// writes the same file. One case a line, fields separated by spaces, extended values as the x87
// format stores them (sign and biased exponent, significand: "3fff:8000...")
// and doubles as their 64 bits in hex:
//   + - * / a b result        < a b lt-eq-gt (three 0/1 digits)
//   n a -a                    d double result       i int result
//   r a double                cos sin log double result
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/arith/x87_word.h"
#include "common/tests/result_class.h"

#if !(LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__)))
#error "the vectors come from the x87 unit"
#endif

namespace {

using namespace result_class;

std::FILE* out;

long double to_hw(Extended v) {
  std::uint16_t se = v.sign() ? 0x8000 : 0;
  std::uint64_t sig = v.significand();
  if (v.is_nan())
    se |= 0x7FFF, sig = 0xC000000000000000u;
  else if (v.is_inf())
    se |= 0x7FFF, sig = 0x8000000000000000u;
  else if (v.is_zero())
    sig = 0;
  else if (v.exponent() < Extended::emin)
    sig >>= Extended::emin - v.exponent();
  else
    se = static_cast<std::uint16_t>(se | (v.exponent() + 16383));
  long double x = 0;
  std::memcpy(&x, &sig, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
  return x;
}

// The stored bits of an x87 value; every NaN as the unit's default one.
void put(long double x) {
  std::uint64_t sig;
  std::uint16_t se;
  std::memcpy(&sig, &x, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
  if (std::isnan(x)) se = 0xFFFF, sig = 0xC000000000000000u;
  std::fprintf(out, " %04x:%016llx", se, static_cast<unsigned long long>(sig));
}

void put(double d) {
  std::fprintf(out, " %016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
}

void binary(char op, Pair p) {
  volatile long double a = to_hw(p.a), b = to_hw(p.b);
  const long double r = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
  std::fprintf(out, "%c", op);
  put(a), put(b), put(r);
  std::fputc('\n', out);
}

void all_binary(Pair p) {
  for (const char op : {'+', '-', '*', '/'}) binary(op, p);
  volatile long double a = to_hw(p.a), b = to_hw(p.b);
  std::fputc('<', out);
  put(a), put(b);
  std::fprintf(out, " %d%d%d\n", a<b, a == b, a> b);
}

// f(x) by MPFR, rounded once to double, subnormals included.
double by_mpfr(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
  mpfr_t m;
  mpfr_init2(m, 53);
  mpfr_set_d(m, x, MPFR_RNDN);
  const int t = f(m, m, MPFR_RNDN);
  mpfr_subnormalize(m, t, MPFR_RNDN);
  const double r = mpfr_get_d(m, MPFR_RNDN);
  mpfr_clear(m);
  return r;
}

void function(const char* name, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
  std::fprintf(out, "%s", name);
  put(x), put(by_mpfr(f, x));
  std::fputc('\n', out);
}

double random_double(Rng& r) { return std::bit_cast<double>(r.next()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vectors_write OUT\n");
    return 2;
  }
  out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  x87::use_64_bits();
  mpfr_set_emin(-1073);  // the double range, so that mpfr_subnormalize rounds as a double does
  mpfr_set_emax(1024);
  Rng r{0x7EC7025u};
  // Every operation on random operands of every kind, specials included.
  for (int i = 0; i < 300; ++i) all_binary(random_pair(r));
  // Products and quotients by the class of their result.
  for (int rep = 0; rep < 2; ++rep) {
    for (int kind = 0; kind < 3; ++kind) {
      for (int e = Extended::emin - 66; e <= Extended::emin + 2; ++e)
        binary('*', product_by_result(r, e, kind));
      for (int e = Extended::emax - 1; e <= Extended::emax + 1; ++e)
        binary('*', product_by_result(r, e, kind));
      for (int e = Extended::emin - 66; e < Extended::emin; ++e) binary('/', quotient_by_result(r, e, kind));
    }
    for (int above = 0; above < 2; ++above) {
      for (int e = Extended::emin; e <= Extended::emin + 2; ++e) binary('/', quotient_near_tie(r, e, above));
      for (int e = Extended::emax - 1; e <= Extended::emax + 1; ++e)
        binary('/', quotient_near_tie(r, e, above));
    }
  }
  const std::vector<Pair> top = products_at_the_top(r);
  for (std::size_t i = 0; i < top.size(); i += 4) binary('*', top[i]);
  // Sums carried out of or cancelled into the denormals, and at the top.
  for (int i = 0; i < 300; ++i) {
    const Pair p = sum_at_the_bottom(r);
    binary('+', p), binary('-', p);
    const char op = r.below(4) ? '+' : '-';
    binary(op, sum_at_the_top(r));
  }
  // Negation, and the lifts from double and from int.
  for (int i = 0; i < 100; ++i) {
    const Pair p = random_pair(r);
    volatile long double a = to_hw(p.a);
    std::fputc('n', out);
    put(a), put(static_cast<long double>(-a));
    std::fputc('\n', out);
  }
  for (int i = 0; i < 300; ++i) {
    double d = random_double(r);
    if (i % 3 == 1) {  // subnormal, or just above
      const auto m = static_cast<double>(r.next() >> 11);
      d = std::ldexp(m, -1074 - r.below(60) + 52);
    }
    volatile double v = d;
    std::fputc('d', out);
    put(v), put(static_cast<long double>(v));
    std::fputc('\n', out);
  }
  for (int i = 0; i < 100; ++i) {
    volatile int n = static_cast<int>(static_cast<std::uint32_t>(r.next() >> (32 + r.below(32))));
    if (i == 0) n = INT32_MIN;
    if (i == 1) n = INT32_MAX;
    if (i == 2) n = 0;
    std::fprintf(out, "i %d", static_cast<int>(n));
    put(static_cast<long double>(n));
    std::fputc('\n', out);
  }
  // The rounding to double, by the class of its result at either end.
  for (int rep = 0; rep < 2; ++rep) {
    for (int kind = 0; kind < 3; ++kind) {
      for (int e = -1022 - 55; e <= -1022 + 1; ++e) {
        volatile long double a = to_hw(to_double_by_result(r, e, kind, false));
        std::fputc('r', out);
        put(a), put(static_cast<double>(a));
        std::fputc('\n', out);
      }
      for (int e = 1022; e <= 1024; ++e) {
        volatile long double a = to_hw(to_double_by_result(r, e, kind, true));
        std::fputc('r', out);
        put(a), put(static_cast<double>(a));
        std::fputc('\n', out);
      }
    }
  }
  // cos, sin and log: every range of argument (tiny, moderate, huge,
  // subnormal, beside multiples of pi/2 and beside 1), and the specials.
  std::vector<double> args = {0.0,
                              -0.0,
                              INFINITY,
                              -INFINITY,
                              NAN,
                              1.0,
                              -1.0,
                              DBL_MAX,
                              DBL_MIN,
                              0x1p-1074,
                              M_PI,
                              M_PI_2,
                              0x1.921fb54442d18p+0,
                              1e22,
                              0x1.6ac5b262ca1ffp+849};
  for (int i = 0; i < 400; ++i) {
    switch (i % 4) {
      case 0:
        args.push_back(random_double(r));
        break;
      case 1: {  // |x| below 2^10
        const auto m = static_cast<double>(r.next() >> 11);
        const int down = r.below(40), up = r.below(11);
        const double sign = r.below(2) ? 1 : -1;
        args.push_back(std::ldexp(m, -52 - down + up) * sign);
        break;
      }
      case 2: {  // beside k pi/2
        const double k = 1 + r.below(100000);
        args.push_back(std::nextafter(M_PI_2 * k, r.below(2) ? 0.0 : 1e300));
        break;
      }
      default: {  // beside 1, for log
        const auto m =
            static_cast<double>(static_cast<std::int64_t>(r.next() >> 30) - (std::int64_t{1} << 33));
        args.push_back(1 + std::ldexp(m, -40 - r.below(20)));
        break;
      }
    }
  }
  for (const double x : args) {
    function("cos", mpfr_cos, x);
    function("sin", mpfr_sin, x);
    function("log", mpfr_log, x);
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
