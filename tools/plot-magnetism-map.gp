# The chi^2 map of a fit over two parameters, and the data with the fitted
# curves, from files of fixed names in the current folder that
# tools/plot-magnetism --map prepared: numbers only.
#
#   gnuplot -c plot-magnetism-map.gp TERMINAL TITLE XNAME YNAME CURVES KIND
#
#   profile.dat  x y log10(chi2) within, blocks of one x an empty line apart
#                (the profile: the least chi^2 over the other parameters)
#   minima.dat   x y n of the grid points the reported minima were refined from
#   curves.dat   x calculated measured, when CURVES is "yes"; KIND (chiT, chi,
#                M or C_R) names the quantity
# The picture goes to the file "picture".  TITLE, XNAME and YNAME are only
# printed.

if (ARGC < 6) {
    print "usage: gnuplot -c plot-magnetism-map.gp TERMINAL TITLE XNAME YNAME CURVES KIND"
    exit status 2
}
terminal = ARG1
title = ARG2
xname = ARG3
yname = ARG4
withCurves = ARG5 eq "yes"
kind = ARG6
panels = withCurves ? 2 : 1

set encoding utf8
set termoption enhanced
width = panels == 2 ? 1700 : 950
if (terminal eq "png") {
    set terminal pngcairo size width,750 font "DejaVu Sans,13" background "#ffffff"
} else { if (terminal eq "svg") {
    set terminal svg size width,750 font "DejaVu Sans,13" background "#ffffff"
} else {
    set terminal pdfcairo size (width / 125.0),6.0 font "DejaVu Sans,11"
} }

# The boundary of the region within Delta chi^2, as lines, from the contour of
# the 0/1 field "within" at one half.
set table "contour.dat"
set contour base
set cntrparam levels discrete 0.5
unset surface
splot "profile.dat" using 1:2:4 with lines notitle
unset table
unset contour
set surface

set output "picture"
set multiplot layout 1,panels title title noenhanced
unit(name) = (name eq "J" || name eq "D" || name eq "D2") ? " / cm^{-1}" : ""
set xlabel xname . unit(xname)
set ylabel yname . unit(yname)
set cblabel "log_{10} χ^2 (least over the other parameters)"
set palette defined (0 "#0b1e5b", 1 "#2c7fb8", 2 "#7fcdbb", 3 "#edf8b1", 4 "#fdae61", 5 "#d7191c")
set tics out nomirror
set key top right box opaque samplen 2
set autoscale fix
plot "profile.dat" using 1:2:3 with image notitle, \
     "contour.dat" using 1:2 with lines lw 2.5 lc rgb "#e7298a" title "Δχ^2 boundary", \
     "minima.dat" using 1:2 with points pt 7 ps 1.6 lc rgb "#000000" title "minima", \
     "minima.dat" using 1:2:(sprintf(" %d", $3)) with labels left offset 0.6,0.6 \
         tc rgb "#000000" font ",13" notitle

if (withCurves) {
    unset colorbox
    set autoscale
    set grid lc rgb "#c8c8c8" lw 1
    if (kind eq "M") {
        set xlabel "B / T"
        set ylabel "M / μ_B per pair"
    } else { if (kind eq "C_R") {
        set xlabel "T / K"
        set ylabel "C / R per pair"
    } else { if (kind eq "chi") {
        set xlabel "T / K"
        set ylabel "χ / cm^3 mol^{-1}"
    } else {
        set xlabel "T / K"
        set ylabel "χT / cm^3 K mol^{-1}"
    } } }
    set key bottom right box opaque samplen 2
    plot "curves.dat" using 1:3 with points pt 6 ps 1.1 lc rgb "#000000" title "measured", \
         "curves.dat" using 1:2 with lines lw 2.2 lc rgb "#1f5fbf" title "fitted (minimum 1)"
}
unset multiplot
unset output
