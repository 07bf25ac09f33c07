# gauss_pivot: the matrix of the 9x9 system and what GEWPP leaves in it,
# the upper-triangular factor; shade by log10 of the magnitude, blank = 0.
# Every data row carries the matrix name, the row, the column, the value.
load dir . "style.gp"
set terminal svg size 980,500 dynamic enhanced font "Helvetica,12" background "white"
set output out
unset grid
unset key
set multiplot layout 1,2 margins 0.06,0.98,0.1,0.86 spacing 0.1 title "gauss\\_pivot: the matrix before and after elimination (no row was interchanged)" font ",14"
set size ratio -1
set xrange [0.5:9.5]
set yrange [9.5:0.5]
set xtics 1 scale 0
set ytics 1 scale 0
set xlabel "column"
set ylabel "row"
set palette defined (-1 "#ffffff", 0 "#e8f0fa", 1 "#9ecae1", 2 "#3182bd")
set cbrange [-1:2]
unset colorbox
# Only the cells of the named matrix with a non-zero value are drawn.
at(name, col) = (strcol(1) eq name && $4 != 0) ? col : NaN
set title "TestSystem9: A"
plot csv("gewpp.csv") skip 1 using (at("A", $3)):2:(0.5):(0.5):(log10(abs($4))) with boxxyerror fc palette fs solid 1 noborder, \
     "" skip 1 using (at("A", $3)):2:(sprintf("%.0f", $4)) with labels font ",11"
set title "after GEWPP: U (fill-in to the right; exact zeros below)"
plot csv("gewpp.csv") skip 1 using (at("U", $3)):2:(0.5):(0.5):(log10(abs($4))) with boxxyerror fc palette fs solid 1 noborder, \
     "" skip 1 using (at("U", $3)):2:(sprintf("%.3g", $4)) with labels font ",9"
unset multiplot
