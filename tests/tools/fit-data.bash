# Synthetic data for the checks of vandrolik-magnetism fit: chi T of an
# antiferromagnetic pair (J = -5, D = 0.5 cm^-1, g = 2) from 2 to 300 K at
# 0.1 T, as the tool's own susceptibility table gives it, with a fixed
# pseudo-random noise of 0.002 cm^3 K mol^-1 and that sigma, in chiT.csv.
#
# The including script sets $program to vandrolik-magnetism.
: "${program:?vandrolik-magnetism}"

fit_data() {
    "$program" susceptibility -J -5 -D 0.5 -T 2:300:2 |
        LC_ALL=C awk -F, 'NR == 1 { print "T,chiT,sigma"; next }
                          { printf "%s,%.9g,0.002\n", $1, $6 + 0.002 * sin(NR * 7.31) * 1.7 }' > chiT.csv
}

# The grid of the checks: J x D, 0.1 cm^-1 apart, g fitted.
# shellcheck disable=SC2034 # read by the scripts that include this one
fit_grid=(-J -7:-3:0.1 -D -1.5:1.5:0.1 --fit-g)
