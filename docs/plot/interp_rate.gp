# interp_error: the sampled maximum errors of both node families for every
# n from 1 to 40 (the report's four n as large symbols), beside the rates of
# theory: rho^-n on Chebyshev nodes, rho = 0.2 + sqrt(1.04), and g^n on
# equally spaced nodes; each line passes through the point of n = 40, the
# second Chebyshev line, for odd n, through that of n = 39.
load dir . "style.gp"
stats csv("interp_rates.csv") skip 1 using 1 nooutput
rho = STATS_min
stats csv("interp_rates.csv") skip 1 using 2 nooutput
g = STATS_min
stats csv("interp_byn.csv") skip 1 using ($1 == 40 ? $3 * rho**40 : NaN) nooutput
ceven = STATS_min
stats csv("interp_byn.csv") skip 1 using ($1 == 39 ? $3 * rho**39 : NaN) nooutput
codd = STATS_min
stats csv("interp_byn.csv") skip 1 using ($1 == 40 ? $2 / g**40 : NaN) nooutput
cg = STATS_min
set title "interp\\_error: largest error against the number of intervals n"
set xlabel "n (n + 1 nodes)" offset 0,0.3
set ylabel "largest error at the 501 points"
set logscale y
set format y "10^{%T}"
set xrange [0:41]
set yrange [1e-7:1e6]
set ytics 1e-6,10,1e6
set xtics 5
set key bottom left width -2 font ",13" spacing 1
is(n, k) = (int(n) % 2 == k) ? 1 : NaN
plot csv("interp_byn.csv") skip 1 using 1:2 with linespoints ls 2 ps 0.6 title "equally spaced nodes", \
     cg * g**x with lines ls 2 lw 1.2 dt 2 title sprintf("potential theory: %.2f^{n}", g), \
     csv("interp_byn.csv") skip 1 using 1:3 with linespoints ls 1 ps 0.6 title "Chebyshev nodes", \
     [n=1:40] ceven * rho**(-n) with lines ls 9 title sprintf("ρ^{−n}, ρ = 0.2 + √1.04 = %.3f, even n", rho), \
     [n=1:40] codd * rho**(-n) with lines ls 9 dt (2,3) title "ρ^{−n}, odd n", \
     csv("interp_max.csv") skip 1 using 1:2 with points lc rgb "black" pt 6 ps 1.6 title "the report's n = 5, 10, 20, 40", \
     "" skip 1 using 1:4 with points lc rgb "black" pt 6 ps 1.6 notitle
