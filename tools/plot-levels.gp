# Level diagram from the level table and the gap table of one sweep.
#
#   gnuplot -c plot-levels.gp LEVELS GAP OUTDIR [TITLE [COLOUR STATES [NAME [NOTE [UNCONVERGED]]]]]
#
# LEVELS holds sixteen records (D1, w(k)) per sweep point, k = 1..16 ascending;
# GAP holds one record (D1, w(3) - w(1)) per point.  Writes OUTDIR/levels.png
# (1200 x 900 pixels) and OUTDIR/levels.svg, and prints one summary line of
# what was read, beginning with NAME (default plot-levels) and ending with NOTE.
#
# COLOUR is rank (the default: colour by level index k), M or blocks.  The last
# two need STATES, one line per point and level: D1, j, w(j), <M> and the
# weight of the odd-M components (NaN for both where the solver did not
# converge), as plot-levels computes it from the eigenvector table; UNCONVERGED
# is the number of such points.
#
# The records are sorted by energy at each point, so record k of a point is the
# k-th lowest level there, not one state followed along the sweep.  With the
# field along z the Hamiltonian splits into two blocks (odd and even M) whose
# levels really cross; lines joining equal k would turn every such crossing into
# a cusp that looks avoided.  The levels are therefore drawn as points only.

if (ARGC < 3) {
    print "usage: gnuplot -c plot-levels.gp LEVELS GAP OUTDIR [TITLE [COLOUR STATES [NAME [NOTE [UNCONVERGED]]]]]"
    exit status 2
}
levels = ARG1
gap = ARG2
outdir = ARG3
title = (ARGC >= 4) ? ARG4 : ""
colour = (ARGC >= 5 && ARG5 ne "") ? ARG5 : "rank"
states = (ARGC >= 6) ? ARG6 : ""
tool = (ARGC >= 7 && ARG7 ne "") ? ARG7 : "plot-levels"
note = (ARGC >= 8) ? ARG8 : ""
unconverged = (ARGC >= 9) ? int(ARG9) : 0
if (colour ne "rank" && colour ne "M" && colour ne "blocks" || colour ne "rank" && states eq "") {
    print sprintf("%s: colour %s needs the table of states", tool, colour)
    exit status 2
}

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
    print sprintf("%s: %s holds %d records, not 16 for each of the %d points in %s", \
                  tool, levels, L_records, D_records, gap)
    exit status 1
}

# Sixteen distinguishable colours, one per level index, in order of energy.
array hue[16] = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", \
                 "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#e6550d", \
                 "#31a354", "#756bb1", "#843c39", "#636363"]

# State colouring.  <M> runs from -3 (blue) through 0 (ochre, dark enough to
# show on white) to +3 (red), with a distinct shade for every integer M; the
# odd-M weight runs from 0 (even block, blue) to 1 (odd block, red), a level
# that mixes both blocks taking the purple shades between.  Levels of points
# where the solver did not converge have no <M> and are drawn in grey.
if (colour eq "M") {
    set palette defined (-3 "#313695", -2 "#4575b4", -1 "#74add1", 0 "#c8a82c", \
                         1 "#f46d43", 2 "#d73027", 3 "#a50026")
    set cbrange [-3:3]
    set cbtics 1
    set cblabel "⟨M⟩ = ⟨m1 + m2⟩"
    state = 4
} else {
    set palette defined (0 "#2166ac", 1 "#d6304d")
    set cbrange [0:1]
    set cbtics ("even M" 0, "mixed" 0.5, "odd M" 1)
    set cblabel "weight of the odd-M components"
    state = 5
}
converged(c) = strcol(c) ne "NaN"
neutral = "#9a9a9a"

set encoding utf8
set termoption enhanced
set grid lc rgb "#c8c8c8" lw 1
set autoscale xfix
set offsets graph 0.01, graph 0.01, 0, 0
set border lw 1
set tics out nomirror
set mxtics
set mytics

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
    set yrange [*:*]
    if (colour eq "rank") {
        unset colorbox
        set key outside right top vertical samplen 1 spacing 1.05 title "level k"
        plot for [k=1:16] levels every 16::(k-1) using (x(1)):(x(2)) \
             with points pt 7 ps size lc rgb hue[k] title sprintf("%d", k)
    } else {
        set colorbox user origin screen 0.89, screen 0.36 size screen 0.022, screen 0.57
        set key inside left top samplen 1 title ""
        plot states using (x(1)):(converged(state) ? x(3) : NaN):(column(state)) \
             with points pt 7 ps size lc palette z notitle, \
             states using (x(1)):(converged(state) ? NaN : x(3)) \
             with points pt 7 ps size lc rgb neutral \
             title (unconverged > 0 ? "not converged" : "")
    }

    # Lower panel: the gap between the lowest and the third level.
    set tmargin at screen 0.30
    set bmargin at screen 0.08
    set format x "% g"
    set xlabel "D1 / cm^{-1}"
    set ylabel "w(3) − w(1) / cm^{-1}"
    unset key
    unset colorbox
    set yrange [0:*]
    plot gap using (x(1)):(x(2)) with linespoints lw 0.8 pt 7 ps size lc rgb "#000000"

    unset multiplot
    unset output
}

print sprintf("%s: %d points, D1 %g .. %g cm-1, levels %g .. %g cm-1, gap %g .. %g cm-1%s", \
              tool, D_records, D_min, D_max, L_min, L_max, G_min, G_max, note)
