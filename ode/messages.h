// The texts of ode_order.
#pragma once

#include "common/text.h"

#define MSG_RK_HEADING                                                                                     \
  ZH("四阶Runge-Kutta公式的误差和误差阶：",                                                                \
     "\xcb\xc4\xbd\xd7Runge-Kutta\xb9\xab\xca\xbd\xb5\xc4\xce\xf3\xb2\xee\xba\xcd\xce\xf3\xb2\xee\xbd\xd7" \
     "\xa3\xba")
#define MSG_ADAMS_HEADING                   \
  ZH("\n四阶隐式Adams公式的误差和误差阶：", \
     "\n\xcb\xc4\xbd\xd7\xd2\xfe\xca\xbd"   \
     "Adams\xb9\xab\xca\xbd\xb5\xc4\xce\xf3\xb2\xee\xba\xcd\xce\xf3\xb2\xee\xbd\xd7\xa3\xba")
