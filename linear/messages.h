// The texts of gauss_pivot and iter_solve.
#pragma once

#include "common/text.h"

#define MSG_GS_STEPS                                                    \
  ZH("Gauss-Seidel迭代步数为：%d\n方程组的解为\n",                      \
     "Gauss-Seidel\xb5\xfc\xb4\xfa\xb2\xbd\xca\xfd\xce\xaa\xa3\xba%d\n" \
     "\xb7\xbd\xb3\xcc\xd7\xe9\xb5\xc4\xbd\xe2\xce\xaa\n")
#define MSG_SOR_HEADING ZH("\nSOR迭代：", "\nSOR\xb5\xfc\xb4\xfa\xa3\xba")
#define MSG_SOR_DIVERGES \
  ZH("omega=%.2lf，迭代不收敛\n", "omega=%.2lf\xa3\xac\xb5\xfc\xb4\xfa\xb2\xbb\xca\xd5\xc1\xb2\n")
#define MSG_SOR_STEPS                                                          \
  ZH("omega=%.2lf，迭代步数为：%d\n方程组的解为\n",                            \
     "omega=%.2lf\xa3\xac\xb5\xfc\xb4\xfa\xb2\xbd\xca\xfd\xce\xaa\xa3\xba%d\n" \
     "\xb7\xbd\xb3\xcc\xd7\xe9\xb5\xc4\xbd\xe2\xce\xaa\n")
#define MSG_BEST_FACTOR                   \
  ZH("\n最佳松弛因子omega=%d/50=%.2lf\n", \
     "\n\xd7\xee\xbc\xd1\xcb\xc9\xb3\xda\xd2\xf2\xd7\xd3omega=%d/50=%.2lf\n")
#define MSG_NO_FACTOR_CONVERGES      \
  ZH("\n所有松弛因子迭代均不收敛\n", \
     "\n\xcb\xf9\xd3\xd0\xcb\xc9\xb3\xda\xd2\xf2\xd7\xd3\xb5\xfc\xb4\xfa\xbe\xf9\xb2\xbb\xca\xd5\xc1\xb2\n")
