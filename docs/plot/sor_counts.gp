# iter_solve: SOR sweeps against omega = k/50, beside the count predicted
# from the spectral radius rho(omega) of the iteration matrix (top), and
# rho(omega) itself (bottom); for the factors that do not converge, the
# sweep in which a component passed 1e8.
load dir . "style.gp"
set terminal svg size 830,720 dynamic enhanced font "Helvetica,14" background "white"
set output out
stats csv("sor_best.csv") skip 1 using 2 nooutput
wbest = STATS_min
stats csv("sor_radii.csv") skip 1 using 4 nooutput
wmin = STATS_min
stats csv("sor_radii.csv") skip 1 using 5 nooutput
rmin = STATS_min
stats csv("sor_radii.csv") skip 1 using 6 nooutput
wone = STATS_min
stats csv("sor_radii.csv") skip 1 using 2 nooutput
rgs = STATS_min
set multiplot title "iter\\_solve: SOR sweeps to a change below 10^{−7}, against the relaxation factor ω" font ",15"
set lmargin 10
set rmargin 3
set xrange [0:2.04]
set xtics 0.2
set mxtics 2
# The three factors of the theory, as vertical lines in both panels.
set arrow 1 from 1, graph 0 to 1, graph 1 nohead lc rgb "#2ca02c" lw 2
set arrow 2 from wmin, graph 0 to wmin, graph 1 nohead lc rgb "#9467bd" lw 1.5 dt 2
set arrow 3 from wone, graph 0 to wone, graph 1 nohead lc rgb "#d62728" lw 1.5 dt 2

set size 1,0.6
set origin 0,0.38
set logscale y
set yrange [7:8000]
set format x ""
set ylabel "sweeps"
set key top center box opaque width -2 maxrows 3
set label 1 "ω = 1: Gauss–Seidel, 22 sweeps" at 1.02,75 left tc rgb "#2ca02c" font ",13"
set label 2 sprintf("fewest: 13 sweeps at ω = %.2f and 1.20", wbest) at 1.15,9 right font ",13"
plot csv("sor.csv") skip 1 using 2:($4 == 1 ? $3 : NaN) with points ls 1 pt 7 ps 0.6 title "sweeps of the report", \
     csv("sor_theory.csv") skip 1 using 1:5 with lines ls 9 lw 2 title "predicted from ρ(ω)", \
     csv("sor.csv") skip 1 using 2:($4 == 0 ? $5 : NaN) with points ls 2 pt 2 ps 1.3 lw 2 title "no convergence: sweep where a component passes 10^8"

unset label
set size 1,0.4
set origin 0,0
unset logscale y
set yrange [0:1.2]
set ytics 0.2
set format x "%g"
set xlabel "relaxation factor ω" offset 0,0.3
set ylabel "ρ(ω)"
unset key
set label 6 "spectral radius of the SOR iteration matrix" at 0.05,1.1 left font ",13"
set arrow 4 from 0, 1 to 2.04, 1 nohead lc rgb "#d62728" lw 1
set label 3 sprintf("smallest ρ = %.3f\nat ω = %.3f", rmin, wmin) at 1.15,0.2 right tc rgb "#6a3d9a" font ",13"
set label 4 sprintf("ρ = 1 at\nω = %.3f", wone) at wone,0.55 right offset -0.6,0 tc rgb "#d62728" font ",13"
set label 5 sprintf("Gauss–Seidel: ρ = %.3f", rgs) at 1,rgs left offset 0.8,-0.6 tc rgb "#2ca02c" font ",13"
plot csv("sor_theory.csv") skip 1 using 1:2 with lines ls 1 notitle
unset multiplot
