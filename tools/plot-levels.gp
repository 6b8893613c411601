# Level diagram from the level table and the gap table of one sweep.
#
#   gnuplot -c plot-levels.gp LEVELS GAP OUTDIR [TITLE]
#
# LEVELS holds sixteen records (D1, w(k)) per sweep point, k = 1..16 ascending;
# GAP holds one record (D1, w(3) - w(1)) per point.  Writes OUTDIR/levels.png
# (1200 x 900 pixels) and OUTDIR/levels.svg, and prints one summary line of
# what was read.
#
# The records are sorted by energy at each point, so record k of a point is the
# k-th lowest level there, not one state followed along the sweep.  With the
# field along z the Hamiltonian splits into two blocks (odd and even M) whose
# levels really cross; lines joining equal k would turn every such crossing into
# a cusp that looks avoided.  The levels are therefore drawn as points only.

if (ARGC < 3) {
    print "usage: gnuplot -c plot-levels.gp LEVELS GAP OUTDIR [TITLE]"
    exit status 2
}
levels = ARG1
gap = ARG2
outdir = ARG3
title = (ARGC >= 4) ? ARG4 : ""

# A table number is a 12-column field: 0.123457E+01, -.123457E+01, or, for a
# three-digit exponent, 0.123457+100 (no letter).  Character 9 is the E or the
# exponent's sign; a letter is put in front of a bare sign before conversion.
# Any other field (NaN, +Infinity) gives NaN, which gnuplot leaves out.
num(s) = strlen(s) != 12 ? NaN : (s[9:9] eq "E" ? real(s) : real(s[1:8]."E".s[9:12]))
x(c) = num(strcol(c))
set print "-"

# One pass over each table for the ranges and counts printed at the end.
stats levels using (x(2)) nooutput name "L"
stats gap using (x(1)) nooutput name "D"
stats gap using (x(2)) nooutput name "G"
if (L_records != 16 * D_records) {
    print sprintf("plot-levels: %s holds %d records, not 16 for each of the %d points in %s", \
                  levels, L_records, D_records, gap)
    exit status 1
}

# Sixteen distinguishable colours, one per level index, in order of energy.
array hue[16] = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", \
                 "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#e6550d", \
                 "#31a354", "#756bb1", "#843c39", "#636363"]

set encoding utf8
set termoption enhanced
set grid lc rgb "#c8c8c8" lw 1
set autoscale xfix
set offsets graph 0.01, graph 0.01, 0, 0
set border lw 1
set tics out nomirror
set mxtics
set mytics
set key outside right top vertical samplen 1 spacing 1.05 title "level k"

do for [pass = 1:2] {
    if (pass == 1) {
        set terminal pngcairo size 1200,900 font "DejaVu Sans,13" background "#ffffff"
        set output outdir."/levels.png"
        size = 0.55
    } else {
        set terminal svg size 1200,900 font "DejaVu Sans,13" background "#ffffff"
        set output outdir."/levels.svg"
        size = 0.45
    }
    set multiplot title title

    # Upper panel: the sixteen levels.
    set lmargin at screen 0.09
    set rmargin at screen 0.86
    set tmargin at screen 0.93
    set bmargin at screen 0.36
    set format x ""
    unset xlabel
    set ylabel "E / cm^{-1}"
    set key
    set yrange [*:*]
    plot for [k=1:16] levels every 16::(k-1) using (x(1)):(x(2)) \
         with points pt 7 ps size lc rgb hue[k] title sprintf("%d", k)

    # Lower panel: the gap between the lowest and the third level.
    set tmargin at screen 0.30
    set bmargin at screen 0.08
    set format x "% g"
    set xlabel "D1 / cm^{-1}"
    set ylabel "w(3) − w(1) / cm^{-1}"
    unset key
    set yrange [0:*]
    plot gap using (x(1)):(x(2)) with linespoints lw 0.8 pt 7 ps size lc rgb "#000000"

    unset multiplot
    unset output
}

print sprintf("plot-levels: %d points, D1 %g .. %g cm-1, levels %g .. %g cm-1, gap %g .. %g cm-1", \
              D_records, D_min, D_max, L_min, L_max, G_min, G_max)
