#!/usr/bin/env bash
# Times `kxtool search` and `kxtool list` as whole commands against the sqlite3
# command line answering the same question from a database file of the same
# works, run alternately, and prints the medians and their ratio.
#
#   bench/commands_vs_sqlite.sh [KXTOOL] [ROUNDS]
#
# KXTOOL defaults to build-bench/bin/kxtool, ROUNDS to 21. Needs the sqlite3
# command line (apt-get install sqlite3).
set -euo pipefail

kxtool=${1:-build-bench/bin/kxtool}
rounds=${2:-21}
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed (apt-get install sqlite3)" >&2; exit 1; }
[[ -x $kxtool ]] || { echo "no kxtool at $kxtool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/lib.KXB
db=$work/works.db

"$kxtool" gen 16379 "$lib" --seed 3 --shelves 20 >/dev/null
# The works part of the dump follows the first empty line.
"$kxtool" dump "$lib" | awk 'found { print } /^\r?$/ { found = 1 }' >"$work/works.csv"
sqlite3 "$db" ".import --csv $work/works.csv works"
[[ $(sqlite3 "$db" "SELECT count(*) FROM works") == 16379 ]] || { echo "import into SQLite failed" >&2; exit 1; }

author=$("$kxtool" list "$lib" autoren | head -n 1)
shelf_line=$("$kxtool" list "$lib" regale | head -n 1)
code=${shelf_line:0:2}
shelf=$(echo "${shelf_line:7}" | sed 's/ *$//')
signatur=$(sqlite3 "$db" "SELECT signatur FROM works LIMIT 1 OFFSET 8000")
quoted_author=${author//\'/\'\'}

# name | kxtool arguments after the library (tab-separated) | SQL
questions=(
    "search, no criterion|search|SELECT rowid, autoren, titel FROM works"
    "search, one author|search	--autor1	$author|SELECT rowid, autoren, titel FROM works WHERE autoren LIKE '%$quoted_author%'"
    "search, shelf|search	--regal	$shelf|SELECT rowid, autoren, titel FROM works WHERE signatur LIKE '$code-%'"
    "search, call number|search	--signatur	$signatur|SELECT rowid, autoren, titel FROM works WHERE signatur = '$signatur' COLLATE NOCASE"
    "list, authors|list	autoren|SELECT DISTINCT autoren COLLATE NOCASE FROM works ORDER BY 1"
    "list, titles|list	titel|SELECT DISTINCT titel COLLATE NOCASE FROM works ORDER BY 1"
    "list, keywords|list	schlagworte|SELECT DISTINCT schlagworte COLLATE NOCASE FROM works ORDER BY 1"
)

# Wall time of one run in microseconds.
time_us() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./})))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-22s %12s %12s %7s\n' "Question" "kxtool ms" "sqlite3 ms" "Ratio"
worst=0
for q in "${questions[@]}"; do
    IFS='|' read -r name args sql <<<"$q"
    IFS=$'\t' read -r -a argv <<<"$args"
    command=("${argv[0]}" "$lib" "${argv[@]:1}")
    ours=() theirs=()
    for ((r = 0; r < rounds; r++)); do
        # Alternate which goes first, so neither always finds the caches warm.
        if ((r % 2 == 0)); then
            ours+=("$(time_us "$kxtool" "${command[@]}")")
            theirs+=("$(time_us sqlite3 "$db" "$sql")")
        else
            theirs+=("$(time_us sqlite3 "$db" "$sql")")
            ours+=("$(time_us "$kxtool" "${command[@]}")")
        fi
    done
    o=$(printf '%s\n' "${ours[@]}" | median)
    t=$(printf '%s\n' "${theirs[@]}" | median)
    ratio=$(awk -v o="$o" -v t="$t" 'BEGIN { printf "%.2f", o / t }')
    printf '%-22s %12.2f %12.2f %7s\n' "$name" "$(awk -v v="$o" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="$t" 'BEGIN { print v / 1000 }')" "$ratio"
    worst=$(awk -v a="$worst" -v b="$ratio" 'BEGIN { print (b > a) ? b : a }')
done
echo "Largest ratio: $worst (aim: at most 1)"
