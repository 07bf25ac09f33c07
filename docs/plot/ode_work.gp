# ode_order: work against precision, the error at x = 1.5 against the number
# of evaluations of f: RK4 makes 4 per step; the Adams steps of ode_order
# make 8 (4 in each of the 3 start-up steps), and 2 once the values already
# computed are kept (2n + 6 in all).
load dir . "style.gp"
set title "ode\\_order: error against work, the number of evaluations of f"
set xlabel "evaluations of f(x, y) = −x²y²" offset 0,0.3
set ylabel "|u − y_{n}|"
set logscale xy
set format x "10^{%T}"
set format y "10^{%T}"
set xrange [15:3e4]
set yrange [1e-14:0.1]
set ytics 1e-14,100,0.1
set key top right font ",13" width -1
plot csv("ode.csv") skip 1 using (4 * $1):(abs($3)) every ::0::26 with linespoints ls 1 ps 0.5 title "RK4: 4 per step", \
     "" skip 1 using (12 + 8 * ($1 - 3)):(abs($4)) every ::0::26 with linespoints ls 2 ps 0.5 title "Adams as ode\\_order evaluates: 8 per step", \
     "" skip 1 using (2 * $1 + 6):(abs($4)) every ::0::26 with linespoints ls 5 dt 2 ps 0.5 title "Adams keeping its values: 2 per step", \
     csv("ode_work.csv") skip 1 using 1:(abs($3)) with points ls 1 pt 6 ps 2 title "RK4, the report's n = 15 … 120", \
     "" skip 1 using 1:(abs($5)) with points ls 5 pt 4 ps 2 title "Adams keeping values, same work"
