# Shared look of the figures; each script loads this first. The variables
# data (directory of the CSV tables) and out (the SVG) come from the caller.
# Figures are drawn 830 pixels wide, the width of a page column on GitHub,
# so that the sizes of the fonts here are the sizes a reader sees.
set encoding utf8
set minussign
set terminal svg size 830,500 dynamic enhanced font "Helvetica,14" background "white"
set output out
set datafile separator ","
set grid back lc rgb "#e4e4e4" lw 1 dt 1
set border lc rgb "#444444"
set key box lc rgb "#bbbbbb" opaque samplen 2.5 spacing 1.15
set style line 1 lc rgb "#1f77b4" lw 2 pt 7 ps 0.7
set style line 2 lc rgb "#d62728" lw 2 pt 5 ps 0.7
set style line 3 lc rgb "#2ca02c" lw 2 pt 9 ps 0.8
set style line 4 lc rgb "#9467bd" lw 2 pt 11 ps 0.8
set style line 5 lc rgb "#ff7f0e" lw 2 pt 13 ps 0.8
set style line 6 lc rgb "#8c564b" lw 2 pt 3 ps 0.8
set style line 7 lc rgb "#17becf" lw 2 pt 1 ps 0.8
set style line 9 lc rgb "#555555" lw 1.5 dt 2
csv(name) = data . "/" . name
# A number with a proper minus sign, for labels made with sprintf.
signed(fmt, v) = v < 0 ? "−" . sprintf(fmt, -v) : sprintf(fmt, v)
