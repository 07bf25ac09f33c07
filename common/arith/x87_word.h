// The x87 unit's control word: read, loaded, and set to a precision with
// rounding to nearest and every exception masked. Only on x86 with GCC or
// Clang (NUMERIC_X87_WORD 1); the unit's users test that first.
#pragma once

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define NUMERIC_X87_WORD 1

namespace x87 {

inline unsigned short read_word() {
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void load_word(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

// cw with precision control pc (bits 8 and 9: 0x0300 64 bits, 0x0200 53),
// rounding control 00 (nearest) and the six exception masks set.
constexpr unsigned short with_precision(unsigned short cw, unsigned pc) {
  return static_cast<unsigned short>((cw & ~0x0F00u) | pc | 0x003Fu);
}

// The references' rule: 64-bit precision, nearest, exceptions masked.
inline void use_64_bits() { load_word(with_precision(read_word(), 0x0300u)); }

}  // namespace x87

#else
#define NUMERIC_X87_WORD 0
#endif
