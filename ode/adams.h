// The fourth-order Adams predictor-corrector.
#pragma once

#include "ode/rk.h"

// Adams: y' = F(x, y), y(a) = y0, in n equal steps from a to b. Steps 0-2
// are Runge-Kutta steps (RKstep); from step 3 on, the four-step
// Adams-Bashforth formula predicts and the three-step Adams-Moulton formula
// corrects once. F is evaluated afresh for every term (4 calls per start-up
// step, 8 per multistep step). Returns the approximation of y(b); y0 when
// n <= 0.
double Adams(RHS F, double a, double b, int n, double y0);
