# ode_order: the error at x = 1.5 against the step size, log-log, with
# lines of slope 4 through each method's smallest step of the report.
load dir . "style.gp"
# err/h^4 at the report's smallest h: the constant of each slope-4 line.
stats csv("ode_report.csv") skip 1 using (abs($3)/$2**4) nooutput
crk = STATS_min
stats csv("ode_report.csv") skip 1 using (abs($5)/$2**4) nooutput
cadams = STATS_min
set title "ode\\_order: |error| at x = 1.5 of y' = -x^2y^2, y(0) = 3, against the step size h"
set xlabel "h = 1.5/n"
set ylabel "|u - y_n|"
set logscale xy
set format x "10^{%T}"
set format y "10^{%T}"
set xrange [4e-4:0.3]
set yrange [1e-16:0.1]
set key top left
set label "slope 4" at 1.6e-3,crk*(1.6e-3)**4 offset 0,-1 font ",11" tc rgb "#777777"
plot csv("ode.csv") skip 1 using 2:(abs($3)) every ::0::26 with linespoints ls 1 ps 0.5 title "RK4", \
     "" skip 1 using 2:(abs($4)) every ::0::26 with linespoints ls 2 ps 0.5 title "Adams", \
     csv("ode_report.csv") skip 1 using 2:(abs($3)) with points ls 1 pt 6 ps 1.8 title "RK4, the report's four h", \
     "" skip 1 using 2:(abs($5)) with points ls 2 pt 4 ps 1.8 title "Adams, the report's four h", \
     crk * x**4 with lines ls 9 notitle, \
     cadams * x**4 with lines ls 9 notitle
