# series_psi: the next term of the error. The tail after N terms is
# 1/N - (x + 1)/(2N^2) + O(1/N^3) (Euler-Maclaurin), so 1 - N (psi(x) - S_N)
# approaches (x + 1)/(2N), the dashed lines, once N is well beyond x.
load dir . "style.gp"
set title "series\\_psi: the next term of the error, 1 − N·(ψ(x) − S_{N}), against N"
set xlabel "number of terms N" offset 0,0.3
set ylabel "1 − N·(ψ(x) − S_{N})"
set logscale xy
set format x "10^{%T}"
set format y "10^{%T}"
set xrange [1:1.5e6]
set yrange [1e-7:2]
set key left bottom font ",13" spacing 1
set arrow from 999999,1e-7 to 999999,2 nohead lc rgb "#777777" dt 3
set label "N = 999,999\n(the report)" at 999999,0.3 right offset -0.5,0 font ",12"
# The prediction only where N is at least ten times x (and at least 1).
p(x0, N) = N >= 10 * x0 && N >= 3 ? (x0 + 1) / (2 * N) : NaN
set samples 200
plot csv("series.csv") skip 1 using 1:(1 - $1 * $2) with lines ls 1 lw 2.5 title "x = 0", \
     "" skip 1 using 1:(1 - $1 * $3) with lines ls 2 lw 2.5 title "x = 0.5", \
     "" skip 1 using 1:(1 - $1 * $4) with lines ls 3 lw 2.5 title "x = 1", \
     "" skip 1 using 1:(1 - $1 * $5) with lines ls 4 lw 2.5 title "x = √2", \
     "" skip 1 using 1:(1 - $1 * $6) with lines ls 5 lw 2.5 title "x = 10", \
     "" skip 1 using 1:(1 - $1 * $7) with lines ls 6 lw 2.5 title "x = 100", \
     "" skip 1 using 1:(1 - $1 * $8) with lines ls 7 lw 2.5 title "x = 300", \
     p(0, x) with lines lc rgb "black" lw 1.6 dt (7,5) title "(x + 1)/(2N)", \
     p(0.5, x) with lines lc rgb "black" lw 1.6 dt (7,5) notitle, \
     p(1, x) with lines lc rgb "black" lw 1.6 dt (7,5) notitle, \
     p(sqrt(2), x) with lines lc rgb "black" lw 1.6 dt (7,5) notitle, \
     p(10, x) with lines lc rgb "black" lw 1.6 dt (7,5) notitle, \
     p(100, x) with lines lc rgb "black" lw 1.6 dt (7,5) notitle, \
     p(300, x) with lines lc rgb "black" lw 1.6 dt (7,5) notitle
