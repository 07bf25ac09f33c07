# lsq_trig_fit: the ten points, the fitted curve a sin t + b cos t and, for
# comparison, the least-squares straight line c + d t (top); the residuals
# of both models at the ten points (bottom).
load dir . "style.gp"
set terminal svg size 830,620 dynamic enhanced font "Helvetica,14" background "white"
set output out
stats csv("fit_params.csv") skip 1 using 1 nooutput
a = STATS_min
stats csv("fit_params.csv") skip 1 using 2 nooutput
b = STATS_min
stats csv("fit_params.csv") skip 1 using 3 nooutput
mse = STATS_min
stats csv("fit_line_params.csv") skip 1 using 1 nooutput
c = STATS_min
stats csv("fit_line_params.csv") skip 1 using 2 nooutput
d = STATS_min
stats csv("fit_line_params.csv") skip 1 using 3 nooutput
mse_line = STATS_min
set multiplot title "lsq\\_trig\\_fit: the ten points and two least-squares models" font ",15"
set lmargin 10
set rmargin 3
set size 1,0.64
set origin 0,0.34
set xrange [0:2.75]
set yrange [-0.5:7]
set format x ""
set ylabel "y"
set key top left font ",13" width -1
plot csv("fit_curve.csv") skip 1 using 1:2 with lines ls 1 title sprintf("%.3f sin t %s %.3f cos t (MSE %.2f)", a, b < 0 ? "−" : "+", abs(b), mse), \
     c + d * x with lines ls 5 dt 2 title sprintf("straight line %.2f + %.3f t (MSE %.3f)", c, d, mse_line), \
     csv("fit_points.csv") skip 1 using 1:2 with points lc rgb "black" pt 7 ps 1 title "the ten points"
set size 1,0.34
set origin 0,0
set format x "%g"
set xlabel "t" offset 0,0.3
set ylabel "residual"
set yrange [-2:2.5]
set ytics 1
set key top center font ",13" maxrows 1 width -1
set style fill solid 0.7 noborder
plot csv("fit_points.csv") skip 1 using ($1 - 0.035):4:(0.07) with boxes lc rgb "#1f77b4" title "of a sin t + b cos t", \
     csv("fit_line.csv") skip 1 using ($1 + 0.035):3:(0.07) with boxes lc rgb "#ff7f0e" title "of the straight line", \
     0 with lines lc rgb "#444444" notitle
unset multiplot
