# Level diagram from the thinned states table of one sweep.
#
#   gnuplot -c plot-levels.gp STATES PICTURE TITLE COLOUR SETTINGS TERMINAL
#
# STATES is the output of vandrolik-states --columns --gap: a header line of
# column names, the rows of each track (or, without vectors, of each level)
# followed by an empty line, and after a second empty line the thinned rows
# point, D1, w(3) - w(1) of the gap table.  COLOUR is S, P12, absM, M, blocks
# or rank; TERMINAL png, svg or pdf.  SETTINGS, written by
# vandrolik-plot-helper, sets the ranges (xlo, xhi, ylo, yhi), the numbers of
# the columns by their names (col_D1, col_value, ..., 0 for a column the
# table lacks), relative (col_value is relative_energy), one_point,
# no_level, no_gap and gap_top (the top of the gap panel), the key of the labels and,
# loaded again in the upper panel (panel = 1), the labels at the right edge.
# Every argument is data here: none is read as a command or a file name
# other than STATES, PICTURE and SETTINGS, which plot-levels chose.
#
# With states every track is a line: it keeps its symmetry through the
# crossings of levels that do not interact.  Without them the records are
# only sorted by energy at each point, and lines joining equal k would turn
# every real crossing into a cusp that looks avoided; the levels are then
# drawn as points, and so are the sixteen levels of a one-point sweep.

if (ARGC < 6) {
    print "usage: gnuplot -c plot-levels.gp STATES PICTURE TITLE COLOUR SETTINGS TERMINAL"
    exit status 2
}
states = ARG1
picture = ARG2
title = ARG3
colour = ARG4
settings = ARG5
terminal = ARG6
panel = 0
load settings

set datafile separator comma
set datafile missing "nan"
if (one_point || colour eq "rank") {
    set style data points
} else {
    set style data lines
}

# Sixteen distinguishable colours, one per level index, in order of energy.
array hue[16] = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", \
                 "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#e6550d", \
                 "#31a354", "#756bb1", "#843c39", "#636363"]
# Where the solver did not converge there is no state: grey.
neutral = 0xa0a0a0
rgbText(c) = sprintf("#%06x", c)
channel(c, k) = (c >> (8 * k)) & 255

# The colour of a row, an integer 0xRRGGBB.
#
# S: the four multiplets S = 0, 1, 2, 3 in red, blue, amber and green, and a
# level in the blend of these colours by its weights w_S0 .. w_S3.  A level
# of one exchange parity mixes S = 0 with S = 2 (warm: red to amber, through
# orange) or S = 1 with S = 3 (cool: blue to green, through teal), so that no
# mixture takes the colour of a pure multiplet it does not hold.
array multiplet[4] = [0xd62728, 0x1f5fbf, 0xf0a800, 0x2a9d3a]
weightSum(d) = column(col_w_S0) + column(col_w_S1) + column(col_w_S2) + column(col_w_S3)
blended(k, sum) = int((column(col_w_S0) * channel(multiplet[1], k) \
                       + column(col_w_S1) * channel(multiplet[2], k) \
                       + column(col_w_S2) * channel(multiplet[3], k) \
                       + column(col_w_S3) * channel(multiplet[4], k)) / sum + 0.5)
blendOf(sum) = (sum > 0) ? (blended(2, sum) << 16) + (blended(1, sum) << 8) + blended(0, sum) \
                         : neutral
mix2(a, b, k) = int((channel(a, k) + channel(b, k)) / 2.0 + 0.5)
halfAndHalf(a, b) = (mix2(a, b, 2) << 16) + (mix2(a, b, 1) << 8) + mix2(a, b, 0)
# P12: +1 (symmetric under exchange) blue, -1 orange, a level that is no
# eigenstate of the exchange (non-equivalent ions) grey.
symmetric = 0x2166ac
antisymmetric = 0xe08214
parityOf(p) = (p >= 1 - 1e-4) ? symmetric : (p <= -1 + 1e-4) ? antisymmetric : neutral
# blocks: even M blue, odd M red, from the M of the nearest |S, M>.
evenM = 0x2166ac
oddM = 0xd6304d
blockOf(m) = (m != m) ? neutral : (int(abs(m)) % 2 == 0) ? evenM : oddM

if (colour eq "S" && col_w_S0 > 0) {
    rgbOf(dummy) = blendOf(weightSum(0))
}
if (colour eq "P12") {
    rgbOf(dummy) = parityOf(column(col_P12))
}
if (colour eq "blocks") {
    rgbOf(dummy) = blockOf(column(col_state_M))
}
# On colour scales: <S> of a table without the weights of S, |<M>|, <M>.
if (colour eq "S") {
    set palette defined (0 "#7b2d8e", 1 "#1f5fbf", 2 "#2a9d3a", 3 "#d62728")
    set cbrange [0:3]
    set cbtics 1
    set cblabel "total spin ⟨S⟩"
    scaleOf(dummy) = column(col_S)
}
if (colour eq "absM") {
    set palette defined (0 "#c8a82c", 1 "#2a9d8f", 2 "#3d5a99", 3 "#1b1b3a")
    set cbrange [0:3]
    set cbtics 1
    set cblabel "|⟨M⟩|"
    scaleOf(dummy) = abs(column(col_M))
}
if (colour eq "M") {
    set palette defined (-3 "#313695", -2 "#4575b4", -1 "#74add1", 0 "#c8a82c", \
                         1 "#f46d43", 2 "#d73027", 3 "#a50026")
    set cbrange [-3:3]
    set cbtics 1
    set cblabel "⟨M⟩ = ⟨m1 + m2⟩"
    scaleOf(dummy) = column(col_M)
}
onScale = colour eq "absM" || colour eq "M" || (colour eq "S" && col_w_S0 == 0)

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
}
if (terminal eq "svg") {
    set terminal svg size 1200,900 font "DejaVu Sans,13" background "#ffffff"
    size = 0.45
}
if (terminal eq "pdf") {
    set terminal pdfcairo size 10in,7.5in font "DejaVu Sans,11"
    size = 0.4
}
dot = one_point ? 1.6 : size
set output picture
set multiplot title title

# Upper panel: the sixteen levels.
set lmargin at screen 0.09
set rmargin at screen 0.79
set tmargin at screen 0.88
set bmargin at screen 0.36
set xrange [xlo:xhi]
set yrange [ylo:yhi]
set format x ""
unset xlabel
set ylabel (relative ? "E − E_{ground} / cm^{-1}" : "E / cm^{-1}")
panel = 1
load settings
if (strlen(label_key) > 0) {
    set label label_key at screen 0.80, screen 0.975 left font ",12" noenhanced
}
unset colorbox
set key noautotitle
drawn = no_level ? "empty" : colour eq "rank" ? "rank" : onScale ? "scale" : colour
if (drawn eq "empty") {
    unset key
    plot NaN notitle
}
if (drawn eq "rank") {
    set key outside right top vertical samplen 1 spacing 1.05 title "level k"
    plot for [k=1:16] states index 0 skip 1 \
         using (column(col_level) == k ? column(col_D1) : NaN):col_value \
         pt 7 ps dot lc rgb hue[k] title sprintf("%d", k)
}
if (drawn eq "scale") {
    unset key
    set colorbox user origin screen 0.905, screen 0.36 size screen 0.015, screen 0.52
    plot states index 0 skip 1 using col_D1:col_value pt 7 ps dot lw 2.2 \
             lc rgb rgbText(neutral) notitle, \
         states index 0 skip 1 using col_D1:col_value:(scaleOf(0)) pt 7 ps dot \
             lw 2.2 lc palette z notitle
}
if (drawn eq "S") {
    set key horizontal at graph 0.5, graph 1.0 center bottom samplen 2 noopaque nobox \
        title "total spin: a level in the blend of its multiplets' colours by their weights"
    plot states index 0 skip 1 using col_D1:col_value pt 7 ps dot lw 2.2 \
             lc rgb rgbText(neutral) notitle, \
         states index 0 skip 1 using col_D1:col_value:(rgbOf(0)) pt 7 ps dot \
             lw 2.2 lc rgb variable notitle, \
         for [s=0:3] NaN with lines lw 4 lc rgb rgbText(multiplet[s + 1]) \
             title sprintf("S = %d", s), \
         NaN with lines lw 4 lc rgb rgbText(halfAndHalf(multiplet[1], multiplet[3])) \
             title "½ S = 0 + ½ S = 2", \
         NaN with lines lw 4 lc rgb rgbText(halfAndHalf(multiplet[2], multiplet[4])) \
             title "½ S = 1 + ½ S = 3"
}
if (drawn eq "P12") {
    set key horizontal at graph 0.5, graph 1.0 center bottom samplen 2 noopaque nobox title "exchange parity P12"
    plot states index 0 skip 1 using col_D1:col_value pt 7 ps dot lw 2.2 \
             lc rgb rgbText(neutral) notitle, \
         states index 0 skip 1 using col_D1:col_value:(rgbOf(0)) pt 7 ps dot \
             lw 2.2 lc rgb variable notitle, \
         NaN with lines lw 4 lc rgb rgbText(symmetric) title "P12 = +1", \
         NaN with lines lw 4 lc rgb rgbText(antisymmetric) title "P12 = −1", \
         NaN with lines lw 4 lc rgb rgbText(neutral) title "not a symmetry here"
}
if (drawn eq "blocks") {
    set key horizontal at graph 0.5, graph 1.0 center bottom samplen 2 noopaque nobox title "block of M"
    plot states index 0 skip 1 using col_D1:col_value pt 7 ps dot lw 2.2 \
             lc rgb rgbText(neutral) notitle, \
         states index 0 skip 1 using col_D1:col_value:(rgbOf(0)) pt 7 ps dot \
             lw 2.2 lc rgb variable notitle, \
         NaN with lines lw 4 lc rgb rgbText(evenM) title "even M", \
         NaN with lines lw 4 lc rgb rgbText(oddM) title "odd M"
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
set yrange [0:gap_top]
if (no_gap) {
    plot NaN notitle
} else {
    plot states index 1 using 2:3 pt 7 ps dot lw 1.2 lc rgb "#000000" notitle
}

unset multiplot
unset output
