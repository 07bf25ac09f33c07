// Message texts of jacobi_eigen.
#pragma once

#include "common/text.h"

#define MSG_FAILED ZH("求解失败！", "\xc7\xf3\xbd\xe2\xca\xa7\xb0\xdc\xa3\xa1")
