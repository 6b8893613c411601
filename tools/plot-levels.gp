# Level diagram from the thinned states table of one sweep.
#
#   gnuplot -c plot-levels.gp STATES PICTURE TITLE COLOUR SETTINGS NAME [NOTE]
#
# STATES is the output of vandrolik-states --columns: CSV rows point, D1,
# level, energy, relative_energy, M, M2, S2, S, P12, state_S, state_M,
# weight, track after a header line, grouped by track, each track followed
# by an empty line (or by level, the state columns nan, for a sweep without
# vectors), and after a second empty line the thinned rows point, D1,
# w(3) - w(1) of the gap table.  COLOUR is S, absM, M, blocks or
# rank.  SETTINGS is a gnuplot file that sets terminal (png, svg or pdf) and
# value (the column drawn: 4, the energy, or 5, relative to the ground
# level), points (the number of points of the sweep) and, when loaded again in the upper panel (panel = 1), the energy
# range and the labels at the right edge.  Prints one summary line beginning with NAME and ending
# with NOTE.
#
# With states every track is a line: it keeps its symmetry through the
# crossings of levels that do not interact.  Without them the records are
# only sorted by energy at each point, and lines joining equal k would turn
# every real crossing into a cusp that looks avoided; the levels are then
# drawn as points.

if (ARGC < 6) {
    print "usage: gnuplot -c plot-levels.gp STATES PICTURE TITLE COLOUR SETTINGS NAME [NOTE]"
    exit status 2
}
states = ARG1
picture = ARG2
title = ARG3
colour = ARG4
settings = ARG5
tool = ARG6
note = (ARGC >= 7) ? ARG7 : ""
panel = 0
load settings

# Index 0 of STATES holds the lines of the levels, index 1 the gap.  Every
# extreme of the sweep is among the thinned rows, and so are its first and
# last D1: the ranges of the summary are those of the whole sweep.
set print "-"
set datafile separator comma
set datafile missing "nan"
stats states index 0 skip 1 using 4 nooutput name "L"
stats states index 1 using 2 nooutput name "D"
stats states index 1 using 3 nooutput name "G"

# Sixteen distinguishable colours, one per level index, in order of energy.
array hue[16] = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", \
                 "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#e6550d", \
                 "#31a354", "#756bb1", "#843c39", "#636363"]

# The colourings by state.  S: purple, blue, green and red for the four
# multiplets S = 0, 1, 2, 3, a level between two multiplets (mixed by the
# zero-field splitting) in the blend of their colours.  |M| and M on scales
# with a distinct shade for every integer; blocks: even M blue, odd M red.
# Where the solver did not converge there is no state: those stretches stay
# grey.
neutral = "#a0a0a0"
if (colour eq "S") {
    set palette defined (0 "#7b2d8e", 1 "#1f5fbf", 2 "#2a9d3a", 3 "#d62728")
    set cbrange [0:3]
    colourOf(dummy) = column(9)
} else { if (colour eq "absM") {
    set palette defined (0 "#c8a82c", 1 "#2a9d8f", 2 "#3d5a99", 3 "#1b1b3a")
    set cbrange [0:3]
    set cbtics 1
    set cblabel "|⟨M⟩|"
    colourOf(dummy) = abs(column(6))
} else { if (colour eq "M") {
    set palette defined (-3 "#313695", -2 "#4575b4", -1 "#74add1", 0 "#c8a82c", \
                         1 "#f46d43", 2 "#d73027", 3 "#a50026")
    set cbrange [-3:3]
    set cbtics 1
    set cblabel "⟨M⟩ = ⟨m1 + m2⟩"
    colourOf(dummy) = column(6)
} else { if (colour eq "blocks") {
    set palette defined (0 "#2166ac", 1 "#d6304d")
    set cbrange [0:1]
    set cbtics ("even M" 0, "odd M" 1)
    set cblabel "block of M"
    colourOf(dummy) = (strcol(12) eq "nan") ? NaN : int(abs(column(12))) % 2
} else {
    colourOf(dummy) = column(3)
} } } }

set encoding utf8
set termoption enhanced
set grid lc rgb "#c8c8c8" lw 1
set border lw 1
set tics out nomirror
set mxtics
set mytics

if (terminal eq "png") {
    set terminal pngcairo size 1200,900 font "DejaVu Sans,13" background "#ffffff"
    size = 0.55
} else { if (terminal eq "svg") {
    set terminal svg size 1200,900 font "DejaVu Sans,13" background "#ffffff"
    size = 0.45
} else {
    set terminal pdfcairo size 10in,7.5in font "DejaVu Sans,11"
    size = 0.4
} }
set output picture
set multiplot title title

# Upper panel: the sixteen levels.
set lmargin at screen 0.09
set rmargin at screen 0.79
set tmargin at screen 0.90
set bmargin at screen 0.36
set xrange [D_min:D_max]
set format x ""
unset xlabel
set ylabel (value == 5 ? "E − E_{ground} / cm^{-1}" : "E / cm^{-1}")
panel = 1
load settings
if (colour eq "rank") {
    unset colorbox
    set key outside right top vertical samplen 1 spacing 1.05 title "level k"
    plot for [k=1:16] states index 0 skip 1 using (column(3) == k ? column(2) : NaN):value \
         with points pt 7 ps size lc rgb hue[k] title sprintf("%d", k)
} else {
    if (colour eq "S") {
        unset colorbox
        set key horizontal at graph 0.5, graph 1.0 center bottom samplen 2 title "total spin" noopaque nobox
    } else {
        set colorbox user origin screen 0.905, screen 0.36 size screen 0.015, screen 0.54
        set key inside left top samplen 2 box opaque title ""
    }
    plot states index 0 skip 1 using 2:value with lines lw 2.2 lc rgb neutral notitle, \
         states index 0 skip 1 using 2:value:(colourOf(0)) with lines lw 2.2 lc palette z notitle, \
         for [s=0:3] (colour eq "S" ? NaN : 1/0) with lines lw 4 \
             lc rgb word("#7b2d8e #1f5fbf #2a9d3a #d62728", s + 1) \
             title (colour eq "S" ? sprintf("S = %d", s) : "")
}
unset label
unset arrow

# Lower panel: the gap between the lowest and the third level.
set tmargin at screen 0.30
set bmargin at screen 0.08
set format x "% g"
set xlabel "D1 / cm^{-1}"
set ylabel "w(3) − w(1) / cm^{-1}"
unset key
unset colorbox
set yrange [0:*]
plot states index 1 using 2:3 with lines lw 1.2 lc rgb "#000000"

unset multiplot
unset output

print sprintf("%s: %d points, D1 %g .. %g cm-1, levels %g .. %g cm-1, gap %g .. %g cm-1%s", \
              tool, points, D_min, D_max, L_min, L_max, G_min, G_max, note)
