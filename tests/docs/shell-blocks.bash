# Shared by the documentation checks: runs a block of shell examples and
# compares what each command prints with what the documentation shows.
#
# A block is a file of lines "$ command", each followed by the lines it prints
# (standard output and standard error together, CR removed).  The commands run
# with bash in the given directory, one after another, with standard input
# empty; each difference is shown as a diff and counted in $failures.

failures=${failures:-0}
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run_shell_block BLOCK DIRECTORY
run_shell_block() {
    local block=$1 dir=$2 work line commands=0 c command
    if [[ $(head -n 1 -- "$block") != '$ '* ]]; then
        fail "a block of examples does not begin with a \$ command line"
        return
    fi
    work=$(mktemp -d)
    while IFS= read -r line || [[ -n $line ]]; do
        if [[ $line == '$ '* ]]; then
            commands=$((commands + 1))
            printf '%s\n' "${line#'$ '}" > "$work/command.$commands"
            : > "$work/expected.$commands"
        else
            printf '%s\n' "$line" >> "$work/expected.$commands"
        fi
    done < "$block"
    for ((c = 1; c <= commands; c++)); do
        command=$(cat -- "$work/command.$c")
        (cd -- "$dir" && bash -c "$command" < /dev/null 2>&1 | tr -d '\r') > "$work/actual.$c" || true
        if ! diff -u --label "documented: \$ $command" --label "output of the program" \
                "$work/expected.$c" "$work/actual.$c" >&2; then
            fail "the output of \$ $command differs"
        fi
    done
    rm -rf -- "$work"
}
