// The report lines of interp_error.
#pragma once

#include "common/text.h"

// Heading of a block: the number of intervals n.
#define MSG_NODES ZH("节点个数：%4d\n", "\xbd\xda\xb5\xe3\xb8\xf6\xca\xfd\xa3\xba%4d\n")

// Maximum error on the equally spaced nodes.
#define MSG_MAX1                           \
  ZH("第1组节点的近似最大模误差：%.15E\n", \
     "\xb5\xda"                            \
     "1\xd7\xe9\xbd\xda\xb5\xe3\xb5\xc4"   \
     "\xbd\xfc\xcb\xc6\xd7\xee\xb4\xf3\xc4\xa3\xce\xf3\xb2\xee\xa3\xba%.15E\n")

// Maximum error on the Chebyshev nodes; the second line end leaves an
// empty line after the block.
#define MSG_MAX2                             \
  ZH("第2组节点的近似最大模误差：%.15E\n\n", \
     "\xb5\xda"                              \
     "2\xd7\xe9\xbd\xda\xb5\xe3\xb5\xc4"     \
     "\xbd\xfc\xcb\xc6\xd7\xee\xb4\xf3\xc4\xa3\xce\xf3\xb2\xee\xa3\xba%.15E\n\n")
