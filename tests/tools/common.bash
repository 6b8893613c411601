# Shared by the checks of the tools: failure counting, sweeps run by the
# program into a folder, the installed manual pages and documents, and the
# end of a check.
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

# check_compressed FILE: FILE was compressed with gzip -9n: no file name and
# no time stamp in its header (so that the same input gives the same bytes),
# and the flag of the slowest, best compression.
check_compressed() {
    local file=$1 header
    header=$(od -An -tu1 -N10 -- "$file" | tr -s ' ' | sed 's/^ //')
    read -r -a bytes <<<"$header"
    if ((${#bytes[@]} != 10 || bytes[0] != 31 || bytes[1] != 139)); then
        fail "$file is not compressed with gzip"
        return
    fi
    ((bytes[3] & 8)) && fail "$file names its original file (gzip without -n)"
    ((bytes[4] || bytes[5] || bytes[6] || bytes[7])) && fail "$file carries a time stamp (gzip without -n)"
    ((bytes[8] == 2)) || fail "$file is not compressed at level 9"
}

# check_manual_pages SOURCE-DIR MAN1-DIR VERSION: every page doc/NAME.1 of
# the source is installed as MAN1-DIR/NAME.1.gz, compressed with gzip -9n,
# and is the source page with "vandrolik VERSION" as the footer's source;
# MAN1-DIR holds no other page.
check_manual_pages() {
    local source=$1 man1=$2 version=$3 page name installed expected
    for page in "$source"/doc/*.1; do
        name=${page##*/}
        installed=$man1/$name.gz
        if [[ ! -f $installed ]]; then
            fail "the manual page $name is not installed as $installed"
            continue
        fi
        check_compressed "$installed"
        expected=$(sed '1s/^\(\.TH [^ ]* [1-9] [^ ]* \)vandrolik /\1"vandrolik '"$version"'" /' "$page")
        [[ $(gzip -dc -- "$installed") == "$expected" ]] ||
            fail "$installed is not doc/$name with the version $version in its footer"
        head -n 1 -- "$page" | grep -q '^\.TH [^ ]* [1-9] [^ ]* vandrolik ' ||
            fail "doc/$name: the footer's source on the .TH line is not vandrolik"
    done
    for installed in "$man1"/*; do
        name=${installed##*/}
        [[ -f $source/doc/${name%.gz} ]] || fail "$installed is no manual page of doc/"
    done
}

# finish WHAT: the exit status of a check, after the count of failures.
finish() {
    if ((failures)); then
        echo "$failures failure(s) in $1" >&2
        exit 1
    fi
    echo "$1: all checks passed"
}
