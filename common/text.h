// Message texts. Each is written in the source in both encodings: the UTF-8
// text, readable here and written by a UTF-8 build, and its GBK bytes (code
// page 936), which the default build writes as the reference console shows
// them. tools/gbk-escape turns a UTF-8 text into the GBK literal.
#pragma once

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
#define ZH(utf8, gbk) gbk
#endif
