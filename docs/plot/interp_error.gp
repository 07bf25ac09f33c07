# interp_error: |f - L1| and |f - L2| at the 501 sample points for
# n = 5, 10, 20, 40; the largest value of each curve is the report's number.
# Where a sample point is an equally spaced node the error is 0 and the
# curve has a gap; the Chebyshev nodes are no sample points, so those curves
# only dip. Every second sample point is drawn, which is more than one per
# pixel column; the circles mark the maxima at their own points.
load dir . "style.gp"
set terminal svg size 830,480 dynamic enhanced font "Helvetica,14" background "white"
set output out
set multiplot layout 1,2 margins 0.09,0.99,0.12,0.84 spacing 0.05 title "interp\\_error: error at the 501 sample points, log scale" font ",15"
set logscale y
set format y "10^{%T}"
set yrange [1e-8:1e6]
set ytics 1e-8,100,1e6
set mytics 1
set grid ytics
set xrange [-5:5]
set xtics 1 font ",12"
set xlabel "x" offset 0,0.4
set title "equally spaced nodes"
unset key
set ylabel "|f(x) − interpolant|"
plot csv("interp_err.csv") skip 1 every 2 using 1:2 with lines ls 1 lw 1.2 notitle, \
     "" skip 1 every 2 using 1:3 with lines ls 3 lw 1.2 notitle, \
     "" skip 1 every 2 using 1:4 with lines ls 5 lw 1.2 notitle, \
     "" skip 1 every 2 using 1:5 with lines ls 2 lw 1.2 notitle, \
     csv("interp_max.csv") skip 1 using 3:2 with points lc rgb "black" pt 6 ps 1.3 notitle
set title "Chebyshev nodes"
unset ylabel
set format y ""
# One key for both panels, in the empty top of the second.
set key top center maxrows 3 width -1 samplen 1.5 font ",13"
plot csv("interp_err.csv") skip 1 every 2 using 1:6 with lines ls 1 lw 1.2 title "n = 5", \
     "" skip 1 every 2 using 1:7 with lines ls 3 lw 1.2 title "n = 10", \
     "" skip 1 every 2 using 1:8 with lines ls 5 lw 1.2 title "n = 20", \
     "" skip 1 every 2 using 1:9 with lines ls 2 lw 1.2 title "n = 40", \
     csv("interp_max.csv") skip 1 using 5:4 with points lc rgb "black" pt 6 ps 1.3 title "largest (report)"
unset multiplot
