// The part of iconv(3) the test support uses, for Windows, where the C
// runtime has none: GBK (code page 936) and UTF-8, through the Win32 code
// page conversions.
#pragma once

#include <cstddef>

typedef void* iconv_t;

// "GBK" or "UTF-8" each way; (iconv_t)-1 with errno EINVAL otherwise.
iconv_t iconv_open(const char* to, const char* from);

// Converts the whole input in one call, as the test support uses it:
// advances *in and *out, returns 0, or (size_t)-1 with errno EILSEQ on an
// invalid or unmappable sequence and E2BIG when the output does not fit.
std::size_t iconv(iconv_t cd, char** in, std::size_t* in_left, char** out, std::size_t* out_left);

int iconv_close(iconv_t cd);
