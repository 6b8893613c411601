# chi T against T, or M against B for each T, or both side by side, from
# files of fixed names in the current folder that tools/plot-magnetism
# prepared: numbers only, two per line (x y), blocks of one temperature two
# empty lines apart.
#
#   gnuplot -c plot-magnetism.gp TERMINAL TITLE KIND1 POINTS1 [KIND2 POINTS2]
#
# Panel n (1 or 2) of KINDn (chiT or M) draws panelN.curves, whose blocks
# have the temperatures listed in panelN.curves.groups, and, when POINTSn is
# "yes", the measured points panelN.points (blocks listed in
# panelN.points.groups).  The picture goes to the file "picture".  TITLE is
# only printed.

if (ARGC < 4) {
    print "usage: gnuplot -c plot-magnetism.gp TERMINAL TITLE KIND1 POINTS1 [KIND2 POINTS2]"
    exit status 2
}
terminal = ARG1
title = ARG2
panels = (ARGC >= 6 && ARG5 ne "") ? 2 : 1
array kinds[2] = [ARG3, (panels == 2 ? ARG5 : "")]
array measured[2] = [ARG4 eq "yes", (panels == 2 ? ARG6 eq "yes" : 0)]

set encoding utf8
set termoption enhanced
set grid lc rgb "#c8c8c8" lw 1
set border lw 1
set tics out nomirror
set mxtics
set mytics

width = panels == 2 ? 1600 : 1000
if (terminal eq "png") {
    set terminal pngcairo size width,700 font "DejaVu Sans,13" background "#ffffff"
} else { if (terminal eq "svg") {
    set terminal svg size width,700 font "DejaVu Sans,13" background "#ffffff"
} else {
    set terminal pdfcairo size (width / 125.0),5.6 font "DejaVu Sans,11"
} }
set output "picture"
set multiplot layout 1,panels title title

# One colour per temperature, in order.
array hue[8] = ["#1f5fbf", "#d62728", "#2a9d3a", "#7b2d8e", "#ff7f0e", "#17becf", "#8c564b", "#636363"]

do for [p=1:panels] {
    curves = sprintf("panel%d.curves", p)
    points = sprintf("panel%d.points", p)
    withPoints = measured[p]
    stats (curves . ".groups") using 1 nooutput name "G"
    array Ts[G_records]
    do for [i=1:G_records] {
        stats (curves . ".groups") every ::(i - 1)::(i - 1) using 1 nooutput name "One"
        Ts[i] = One_min
    }
    nT = G_records
    if (withPoints) {
        stats (points . ".groups") using 1 nooutput name "P"
        nP = P_records
        array Ps[nP]
        do for [i=1:nP] {
            stats (points . ".groups") every ::(i - 1)::(i - 1) using 1 nooutput name "One"
            Ps[i] = One_min
        }
    } else {
        nP = 0
        array Ps[1]
    }
    # The colour of a block of points: that of the curve of its temperature.
    curveOf(t) = sum [i=1:nT] ((Ts[i] == t) ? i : 0)
    colourOf(t) = curveOf(t) > 0 ? hue[(curveOf(t) - 1) % 8 + 1] : "#000000"
    set xrange [0:*]
    set yrange [0:*]
    if (kinds[p] eq "chiT") {
        set xlabel "T / K"
        set ylabel "χT / cm^3 K mol^{-1}"
        set key right bottom box opaque samplen 2
        if (withPoints) {
            plot curves using 1:2 with lines lw 2.2 lc rgb hue[1] title "calculated", \
                 points using 1:2 with points pt 6 ps 1.1 lc rgb "#000000" title "measured"
        } else {
            plot curves using 1:2 with lines lw 2.2 lc rgb hue[1] title "calculated"
        }
    } else {
        set xlabel "B / T"
        set ylabel "M / μ_B per pair"
        set key left top box opaque samplen 2
        if (withPoints) {
            plot for [i=1:nT] curves index (i - 1) using 1:2 with lines lw 2.2 \
                     lc rgb hue[(i - 1) % 8 + 1] title sprintf("%g K", Ts[i]), \
                 for [i=1:nP] points index (i - 1) using 1:2 with points pt 6 ps 1.1 \
                     lc rgb colourOf(Ps[i]) title sprintf("measured, %g K", Ps[i])
        } else {
            plot for [i=1:nT] curves index (i - 1) using 1:2 with lines lw 2.2 \
                     lc rgb hue[(i - 1) % 8 + 1] title sprintf("%g K", Ts[i])
        }
    }
}
unset multiplot
unset output
