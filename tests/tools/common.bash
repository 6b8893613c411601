# Shared by the checks of the tools: failure counting, sweeps run by the
# program into a folder, and the end of a check.
#
# The including script sets $program to the program under test.
: "${program:?the program under test}"

failures=${failures:-0}
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# sweep DIRECTORY ANSWERS: runs the program in DIRECTORY (created when
# missing) on ANSWERS, one answer a line (printf format).
sweep() {
    local dir=$1 answers=$2
    mkdir -p -- "$dir"
    # shellcheck disable=SC2059 # the answers are a format, with \n line ends
    (cd -- "$dir" && printf "$answers" | "$program" > /dev/null) ||
        fail "the program failed on the answers '$answers' in $dir"
}

# finish WHAT: the exit status of a check, after the count of failures.
finish() {
    if ((failures)); then
        echo "$failures failure(s) in $1" >&2
        exit 1
    fi
    echo "$1: all checks passed"
}
