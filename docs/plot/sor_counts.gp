# iter_solve: SOR sweeps against omega = k/50; for the factors that do not
# converge, the sweep in which a component passed 1e8.
load dir . "style.gp"
stats csv("sor_best.csv") skip 1 using 2 nooutput
wbest = STATS_min
set title "iter\\_solve: SOR sweeps to a change below 10^{-7}, against the relaxation factor ω"
set xlabel "ω"
set ylabel "sweeps"
set logscale y
set xrange [0:2.04]
set yrange [8:5000]
set xtics 0.2
set mxtics 2
set key top center box opaque width -4
set arrow from 1,8 to 1,5000 nohead lc rgb "#999999" dt 3
set label "ω = 1: Gauss–Seidel, 22 sweeps" at 1.03,60 left font ",11"
set label sprintf("fewest: 13 sweeps at ω = %.2f and 1.20", wbest) at wbest,10.2 center font ",11"
set arrow from 1.91,8 to 1.91,5000 nohead lc rgb "#d62728" dt 2
set label "ω ≥ 1.92: no convergence" at 1.89,12 right tc rgb "#d62728" font ",11"
plot csv("sor.csv") skip 1 using 2:($4 == 1 ? $3 : NaN) with linespoints ls 1 ps 0.5 title "converges: sweeps (report)", \
     "" skip 1 using 2:($4 == 0 ? $5 : NaN) with points ls 2 pt 2 ps 1.4 lw 2 title "diverges: sweep where |x_2| passes 10^8"
