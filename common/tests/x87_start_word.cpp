// Linked into test copies of the seven programs (never into the programs
// themselves): before main, loads the x87 control word named in hex by
// NUMERIC_TEST_X87_START, so that a report test can hand a program the unit
// as another system would (Windows: 0x027F, 53 bits; Linux and Wine:
// 0x037F, 64 bits) and check that start_program puts its own mode in force.
#include <cstdlib>

namespace {

[[gnu::constructor]] void load_start_word() {
  const char* text = std::getenv("NUMERIC_TEST_X87_START");
  if (!text) return;
  char* end = nullptr;
  const unsigned long word = std::strtoul(text, &end, 16);
  if (end == text || *end != '\0' || word > 0xFFFF) std::abort();
  const unsigned short cw = static_cast<unsigned short>(word);
  // No exception flag pending, which an unmasked exception would raise.
  __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw));
}

}  // namespace
