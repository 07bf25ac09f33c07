# jacobi_eigen: the off-diagonal sum of squares S after each rotation, with
# the pivots (row, column, from 1) of the last four rotations.
load dir . "style.gp"
set title "jacobi\\_eigen: the off-diagonal sum of squares S after each rotation"
set xlabel "rotation k" offset 0,0.3
set ylabel "S (sum of the squares off the diagonal)"
set logscale y
set format y "10^{%T}"
set xrange [-0.5:25]
set yrange [1e-9:1e4]
set ytics 1e-8,100,1e4
set xtics 2
set key top right
set arrow from -0.5,1e-7 to 25,1e-7 nohead lc rgb "#d62728" dt 2
set label "ε = 10^{−7}: stop" at 0.2,2e-7 tc rgb "#d62728" font ",13"
set label "pivot (row, column) of the last rotations:" at 20.5,1e-4 right font ",12"
plot csv("jacobi.csv") skip 1 using 1:4 with linespoints ls 1 title "S after rotation k (k = 0: the matrix itself)", \
     "" skip 1 using 1:4:(sprintf("(%d,%d)", $2, $3)) every ::21 with labels left offset 0.7,0.3 font ",12" notitle
