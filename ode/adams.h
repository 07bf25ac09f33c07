// The fourth-order Adams predictor-corrector.
#pragma once

#include "ode/rk.h"

namespace ode {

// Adams: y' = F(x, y), y(a) = y0, in n equal steps from a to b. Steps 0-2
// are Runge-Kutta steps (RKstep); from step 3 on, the four-step
// Adams-Bashforth formula predicts and the three-step Adams-Moulton formula
// corrects once. F is evaluated afresh for every term (4 calls per start-up
// step, 8 per multistep step).
//   F, a, b, n, y0  as for RK
// Returns the approximation of y(b), y0 itself when n <= 0 (F is then never
// called). Failure: none is detected.
double Adams(RHS F, double a, double b, int n, double y0);

}  // namespace ode
