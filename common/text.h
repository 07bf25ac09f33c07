// Message texts. Each is written in the source in both encodings: the UTF-8
// text, readable here, and its GBK bytes (code page 936), as the reference
// console shows them. tools/gbk-escape turns a UTF-8 text into the GBK literal.
//
// The default build keeps both and takes one at run time: the GBK bytes for
// a file or a pipe, the UTF-8 text for a terminal or console that shows it
// (common/encoding.h). The UTF-8 build keeps only the UTF-8 text.
#pragma once

// In the default build: true when this run writes the UTF-8 forms; fixed by
// report_init. (The UTF-8 build has one form and never asks.)
bool zh_utf8();

#if defined(ZH_PAIRS)
// For tests: both forms, to check that they say the same.
struct ZhPair {
  const char* utf8;
  const char* gbk;
};
#define ZH(utf8, gbk) (ZhPair{utf8, gbk})
#elif NUMERIC_UTF8_TEXT
#define ZH(utf8, gbk) utf8
#else
// Both forms stay string literals, so the compiler checks the conversions
// of a format text in each against the arguments.
#define ZH(utf8, gbk) (zh_utf8() ? (utf8) : (gbk))
#endif
