// Observed order of convergence of an integrator on a problem with a known
// end value.
#pragma once

#include "ode/rk.h"

namespace ode {

// An integrator with the arguments of RK and Adams.
using Integrator = double (*)(RHS F, double a, double b, int n, double y0);

// The observed order log|(u - y_n)/(u - y_mn)| / log r of integrator I,
// where y_n and y_mn are I's results with n and m*n steps, m = r rounded
// half up, and u is the exact y(b). Prints nothing.
double Order(Integrator I, RHS F, double a, double b, int n, double y0, double r, double u);

// Order with I = RK.
double ORK(RHS F, double a, double b, int n, double y0, double r, double u);

// Order with I = Adams.
double OAdams(RHS F, double a, double b, int n, double y0, double r, double u);

// The number of steps of length h from a to b: (b - a)/h + 0.5 truncated,
// since (b - a)/h may lie just below the whole number.
int steps(double a, double b, double h);

}  // namespace ode
