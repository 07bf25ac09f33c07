# series_psi: the error psi(x) - S_N of the partial sums against N.
load dir . "style.gp"
set title "series\\_psi: error of the partial sum of the first N terms, ψ(x) − S_{N}"
set xlabel "number of terms N" offset 0,0.3
set ylabel "ψ(x) − S_{N}"
set logscale xy
set format x "10^{%T}"
set format y "10^{%T}"
set xrange [1:1.5e6]
set yrange [1e-7:2]
set key left bottom
set arrow from 999999,1e-7 to 999999,2 nohead lc rgb "#777777" dt 3
set label "N = 999,999\n(the report)" at 999999,4e-7 right offset -0.5,0 font ",11"
plot csv("series.csv") skip 1 using 1:2 with lines ls 1 title "x = 0", \
     "" skip 1 using 1:3 with lines ls 2 title "x = 0.5", \
     "" skip 1 using 1:4 with lines ls 3 title "x = 1", \
     "" skip 1 using 1:5 with lines ls 4 title "x = √2", \
     "" skip 1 using 1:6 with lines ls 5 title "x = 10", \
     "" skip 1 using 1:7 with lines ls 6 title "x = 100", \
     "" skip 1 using 1:8 with lines ls 7 title "x = 300", \
     1/x with lines ls 9 title "1/N"
