# interp_error: f(x) = 1/(1+x^2) and its two interpolants for n = 10.
load dir . "style.gp"
set title "interp\\_error: f(x) = 1/(1 + x^2) and its interpolants of degree 10 on [−5, 5]"
set xlabel "x" offset 0,0.3
set ylabel "y"
set xrange [-5.2:5.2]
set yrange [-0.4:2.1]
set xtics 1
set key top center maxrows 3
plot csv("interp_n10.csv") skip 1 using 1:2 with lines lc rgb "black" lw 2.5 title "f(x)", \
     "" skip 1 using 1:3 with lines ls 2 title "interpolant on 11 equally spaced nodes (squares)", \
     "" skip 1 using 1:4 with lines ls 1 dt 2 title "interpolant on 11 Chebyshev nodes (circles)", \
     csv("interp_nodes10.csv") skip 1 using 2:3 with points ls 2 pt 5 ps 0.9 notitle, \
     "" skip 1 using 4:5 with points ls 1 pt 7 ps 0.9 notitle
