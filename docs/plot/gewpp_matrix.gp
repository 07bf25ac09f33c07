# gauss_pivot: the matrix of the 9x9 system and the upper-triangular factor
# that elimination leaves in its storage; colour by the magnitude of the
# entry (log scale, key below), blank = 0, fill-in framed.
# Every data row carries the matrix name, the row, the column, the value.
load dir . "style.gp"
set terminal svg size 830,560 dynamic enhanced font "Helvetica,14" background "white"
set output out
unset grid
unset key
set multiplot layout 1,2 margins 0.05,0.995,0.19,0.86 spacing 0.06 title "gauss\\_pivot: the matrix before and after elimination" font ",16"
set size ratio -1
set xrange [0.5:9.5]
set yrange [9.5:0.5]
set xtics 1 scale 0 font ",12"
set ytics 1 scale 0 font ",12"
set xlabel "column" offset 0,0.4
set ylabel "row" offset 1.5,0
set palette defined (0 "#d8e7f5", 1 "#a9cbe8", 2 "#72a9d9", 3 "#4487c7")
set cbrange [log10(0.3):2]
set cbtics ("0.3" log10(0.3), "1" 0, "3" log10(3), "10" 1, "30" log10(30), "100" 2) font ",12" scale 0.5
unset colorbox
# Only the cells of the named matrix with a non-zero value are drawn.
at(name, col) = (strcol(1) eq name && $4 != 0) ? col : NaN
# Three significant digits, two decimals below 1: at most five characters.
entry(v) = abs(v) >= 1 ? signed("%.3g", v) : signed("%.2f", v)
set title "A: 9×9, strictly dominant by rows" font ",14"
plot csv("gewpp.csv") skip 1 using (at("A", $3)):2:(0.5):(0.5):(log10(abs($4))) with boxxyerror fc palette fs solid 1 noborder, \
     "" skip 1 using (at("A", $3)):2:(entry($4)) with labels font ",13"
set title "U after elimination (no row interchanged)" font ",14"
set colorbox horizontal user origin screen 0.33, screen 0.045 size screen 0.34, screen 0.028 border
set label 1 "magnitude of the entry:" at screen 0.32, screen 0.059 right font ",13"
set label 2 "orange frame: fill-in, 0 in A" at screen 0.69, screen 0.059 left font ",13" tc rgb "#c04000"
plot csv("gewpp.csv") skip 1 using (at("U", $3)):2:(0.5):(0.5):(log10(abs($4))) with boxxyerror fc palette fs solid 1 noborder, \
     csv("gewpp_fill.csv") skip 1 using 2:1:(0.45):(0.45) with boxxyerror lc rgb "#e6550d" lw 2.5 fs empty, \
     csv("gewpp.csv") skip 1 using (at("U", $3)):2:(entry($4)) with labels font ",12"
unset multiplot
