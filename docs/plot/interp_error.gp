# interp_error: |f - L1| and |f - L2| at the 501 sample points for
# n = 5, 10, 20, 40; the largest value of each curve is the report's number.
# At a sample point that is a node the error is 0, and the curve has a gap.
# Every second sample point is drawn, which is more than one per pixel
# column; the circles mark the maxima at their own points.
load dir . "style.gp"
set terminal svg size 980,460 dynamic enhanced font "Helvetica,13" background "white"
set output out
set multiplot layout 1,2 title "interp\\_error: error at the 501 sample points, log scale" font ",14"
set logscale y
set format y "10^{%T}"
set yrange [1e-8:1e6]
set ytics 1e-8,100,1e6
set mytics 1
set grid ytics
set xrange [-5:5]
set xtics 1
set xlabel "x"
set key below maxrows 2 width -1
set title "equally spaced nodes: |f - L1|"
set ylabel "error"
plot csv("interp_err.csv") skip 1 every 2 using 1:2 with lines ls 1 lw 1.2 title "n = 5", \
     "" skip 1 every 2 using 1:3 with lines ls 3 lw 1.2 title "n = 10", \
     "" skip 1 every 2 using 1:4 with lines ls 5 lw 1.2 title "n = 20", \
     "" skip 1 every 2 using 1:5 with lines ls 2 lw 1.2 title "n = 40", \
     csv("interp_max.csv") skip 1 using 3:2 with points lc rgb "black" pt 6 ps 1.2 title "MAX1 (report)"
set title "Chebyshev nodes: |f - L2|"
unset ylabel
plot csv("interp_err.csv") skip 1 every 2 using 1:6 with lines ls 1 lw 1.2 title "n = 5", \
     "" skip 1 every 2 using 1:7 with lines ls 3 lw 1.2 title "n = 10", \
     "" skip 1 every 2 using 1:8 with lines ls 5 lw 1.2 title "n = 20", \
     "" skip 1 every 2 using 1:9 with lines ls 2 lw 1.2 title "n = 40", \
     csv("interp_max.csv") skip 1 using 5:4 with points lc rgb "black" pt 6 ps 1.2 title "MAX2 (report)"
unset multiplot
