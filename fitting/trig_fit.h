// Least-squares fit of y = a*sin t + b*cos t to ten points: the model f, the
// mean squared error MSE, and the normal equations solved by Cramer's rule.
#pragma once

#include "common/arith.h"

// The ten built-in points: abscissae t (arguments of sin and cos) and
// measured values y.
inline constexpr double t_table[10] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5};
inline constexpr double y_table[10] = {1.284, 1.648, 2.117, 2.718, 3.427,
                                       2.798, 3.534, 4.456, 5.465, 5.894};

// The model a*sin t + b*cos t. Returned unrounded (extended); the caller
// rounds it where it stores it.
extended f(double a, double b, double t);

// Mean squared error of the model with coefficients a, b over the ten points
// t[0..10), y[0..10).
double MSE(double a, double b, const double* t, const double* y);

// The normal equations of the fit over the ten points t[0..10), y[0..10):
// out g11, g12, g21, g22 (the 2x2 matrix, row by row; g12 and g21 summed
// separately) and h1, h2 (the right-hand side).
void normal_equations(const double* t, const double* y, double& g11, double& g12, double& g21,
                      double& g22, double& h1, double& h2);

// Cramer's rule for g11*a + g12*b = h1, g21*a + g22*b = h2: out a and b.
// The determinant is not checked against zero.
void cramer(double g11, double g12, double g21, double g22, double h1, double h2, double& a,
            double& b);
