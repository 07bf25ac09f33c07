# ode_order: the error at x = 1.5 against the step size, log-log, for every
# step count of the generator (n = 6 ... 7741), with lines of slope 4
# through each method's smallest step of the report (top); and err/h^4
# beside the limits that the principal error functions predict (bottom).
load dir . "style.gp"
set terminal svg size 830,760 dynamic enhanced font "Helvetica,14" background "white"
set output out
stats csv("ode_report.csv") skip 1 using (abs($3)/$2**4) nooutput
crk = STATS_min
stats csv("ode_report.csv") skip 1 using (abs($5)/$2**4) nooutput
cadams = STATS_min
stats csv("ode_limits.csv") skip 1 using 1 nooutput
lrk = STATS_min
stats csv("ode_limits.csv") skip 1 using 2 nooutput
ladams = STATS_min
set multiplot title "ode\\_order: y′ = −x²y², y(0) = 3; the error at x = 1.5 against the step size h = 1.5/n" font ",15"
set lmargin 11
set rmargin 3
set logscale x
set xrange [1.5e-4:0.3]
set format x ""

set size 1,0.58
set origin 0,0.4
set logscale y
set format y "10^{%T}"
set yrange [1e-16:0.1]
set ytics 1e-16,100,0.1
set ylabel "|u − y_{n}|"
set key bottom right font ",13" width -1
set label 1 "slope 4" at 1.6e-3,crk*(1.6e-3)**4 offset 0,-1 font ",13" tc rgb "#555555"
set label 2 "rounding\ntakes over" at 1.7e-4,1e-11 left font ",13" tc rgb "#555555"
plot csv("ode.csv") skip 1 using 2:(abs($3)) with linespoints ls 1 ps 0.5 title "RK4", \
     "" skip 1 using 2:(abs($4)) with linespoints ls 2 ps 0.5 title "Adams", \
     "" skip 1 using 2:($3 > 0 ? $3 : NaN) with points lc rgb "black" pt 6 ps 1.2 title "error > 0: the method ends below u", \
     "" skip 1 using 2:($4 > 0 ? $4 : NaN) with points lc rgb "black" pt 6 ps 1.2 notitle, \
     csv("ode_report.csv") skip 1 using 2:(abs($3)) with points ls 1 pt 6 ps 2 title "RK4, the report's four h", \
     "" skip 1 using 2:(abs($5)) with points ls 2 pt 4 ps 2 title "Adams, the report's four h", \
     crk * x**4 with lines ls 9 notitle, \
     cadams * x**4 with lines ls 9 notitle

unset label
set size 1,0.4
set origin 0,0
unset logscale y
set format y "%g"
set format x "10^{%T}"
set yrange [-1.15:0]
set ytics 0.2
set xlabel "step size h" offset 0,0.3
set ylabel "(u − y_{n})/h⁴"
set key bottom left font ",13" width -1 maxrows 2
plot csv("ode.csv") skip 1 using 2:($3/$2**4) with linespoints ls 1 ps 0.5 title "RK4", \
     "" skip 1 using 2:($4/$2**4) with linespoints ls 2 ps 0.5 title "Adams", \
     lrk with lines ls 1 lw 1.2 dt 2 title "predicted limit " . signed("%.4f", lrk), \
     ladams with lines ls 2 lw 1.2 dt 2 title "predicted limit " . signed("%.4f", ladams)
unset multiplot
