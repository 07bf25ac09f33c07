# lsq_trig_fit: the ten points, the fitted curve a sin t + b cos t, and the
# residuals y - f(t).
load dir . "style.gp"
stats csv("fit_params.csv") skip 1 using 1 nooutput
a = STATS_min
stats csv("fit_params.csv") skip 1 using 2 nooutput
b = STATS_min
set multiplot title sprintf("lsq\\_trig\\_fit: y = a sin t + b cos t, a = %.3f, b = %.3f", a, b) font ",14"
set lmargin 10
set rmargin 3
set size 1,0.68
set origin 0,0.3
set xrange [0:2.75]
set yrange [-1:6.5]
set format x ""
set ylabel "y"
set key top left
plot csv("fit_curve.csv") skip 1 using 1:2 with lines ls 1 title "fitted curve", \
     csv("fit_points.csv") skip 1 using 1:3:(0):($2 - $3) with vectors nohead ls 9 lw 1.5 title "residual", \
     "" skip 1 using 1:2 with points ls 2 pt 7 ps 1 title "the ten points"
set size 1,0.32
set origin 0,0
set format x "%g"
set xlabel "t"
set ylabel "y - f(t)"
set yrange [-2:2.5]
set ytics 1
unset key
plot csv("fit_points.csv") skip 1 using 1:4:(0.08) with boxes fs solid 0.6 lc rgb "#d62728", 0 with lines lc rgb "#444444" notitle
unset multiplot
