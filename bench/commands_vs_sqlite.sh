#!/usr/bin/env bash
# ours and theirs are defined anew for each pair and called through pair.
# shellcheck disable=SC2317
# Times `kxtool search`, `kxtool list` and `kxtool import` as whole commands
# against the sqlite3 command line doing the same with a database file of the
# same works (the call-number search also against a database with an index on
# the call number), run alternately, and prints the medians and their ratio.
# The imports also compare their peak memory. Adding one work to the full
# library is held to copying the library's two files and writing them to disk.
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
indexed=$work/indexed.db

"$kxtool" gen 16379 "$lib" --seed 3 --shelves 20 >/dev/null
# The works part of the dump follows the first empty line.
"$kxtool" dump "$lib" | awk 'found { print } /^\r?$/ { found = 1 }' >"$work/works.csv"
sqlite3 "$db" ".import --csv $work/works.csv works"
[[ $(sqlite3 "$db" "SELECT count(*) FROM works") == 16379 ]] || { echo "import into SQLite failed" >&2; exit 1; }
cp "$db" "$indexed"
sqlite3 "$indexed" "CREATE INDEX signatur ON works(signatur COLLATE NOCASE)"

author=$("$kxtool" list "$lib" autoren | sed -n 1p)
shelf_line=$("$kxtool" list "$lib" regale | sed -n 1p)
code=${shelf_line:0:2}
shelf=${shelf_line:7}
shelf=${shelf%"${shelf##*[! ]}"}
signatur=$(sqlite3 "$db" "SELECT signatur FROM works LIMIT 1 OFFSET 8000")
quoted_author=${author//\'/\'\'}

# name | kxtool arguments after the library (tab-separated) | SQL | database
# (the unindexed one when empty)
questions=(
    "search, no criterion|search|SELECT rowid, autoren, titel FROM works"
    "search, one author|search	--autor1	$author|SELECT rowid, autoren, titel FROM works WHERE autoren LIKE '%$quoted_author%'"
    "search, shelf|search	--regal	$shelf|SELECT rowid, autoren, titel FROM works WHERE signatur LIKE '$code-%'"
    "search, call number|search	--signatur	$signatur|SELECT rowid, autoren, titel FROM works WHERE signatur = '$signatur' COLLATE NOCASE"
    "search, call no. idx|search	--signatur	$signatur|SELECT rowid, autoren, titel FROM works WHERE signatur = '$signatur' COLLATE NOCASE|$indexed"
    "list, authors|list	autoren|SELECT DISTINCT autoren COLLATE NOCASE FROM works ORDER BY 1"
    "list, titles|list	titel|SELECT DISTINCT titel COLLATE NOCASE FROM works ORDER BY 1"
    "list, keywords|list	schlagworte|SELECT DISTINCT schlagworte COLLATE NOCASE FROM works ORDER BY 1"
)

# Wall time of one run in microseconds.
time_us() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./}))
}

# Peak resident memory of one run in kB (GNU time).
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v o="$1" -v t="$2" 'BEGIN { printf "%.2f", o / t }'; }
worst=0
# Prints a row and keeps the largest ratio measured against its aim.
report() { # name ours theirs unit-divisor aim
    local r
    r=$(ratio "$2" "$3")
    printf '%-22s %12.2f %12.2f %7s %5s\n' "$1" "$(awk -v v="$2" -v d="$4" 'BEGIN { print v / d }')" \
        "$(awk -v v="$3" -v d="$4" 'BEGIN { print v / d }')" "$r" "$5"
    worst=$(awk -v a="$worst" -v r="$r" -v aim="$5" 'BEGIN { q = r / aim; print (q > a) ? q : a }')
}

# Runs ours and theirs alternately (so neither always finds the caches warm),
# each after its untimed preparation, and reports the medians of their times.
# pair NAME AIM: the functions prepare_ours, ours, prepare_theirs and theirs
# say what to run.
pair() {
    local t_ours=() t_theirs=()
    # Once untimed, to see that both do their work (and to warm the caches).
    prepare_ours; ours >/dev/null || { echo "$1: kxtool failed" >&2; exit 1; }
    prepare_theirs; theirs >/dev/null || { echo "$1: the anchor failed" >&2; exit 1; }
    for ((r = 0; r < rounds; r++)); do
        if ((r % 2 == 0)); then
            prepare_ours; t_ours+=("$(time_us ours)")
            prepare_theirs; t_theirs+=("$(time_us theirs)")
        else
            prepare_theirs; t_theirs+=("$(time_us theirs)")
            prepare_ours; t_ours+=("$(time_us ours)")
        fi
    done
    report "$1" "$(printf '%s\n' "${t_ours[@]}" | median)" "$(printf '%s\n' "${t_theirs[@]}" | median)" 1000 "$2"
}

printf '%-22s %12s %12s %7s %5s\n' "Question" "kxtool ms" "sqlite3 ms" "Ratio" "Aim"
prepare_ours() { :; }
prepare_theirs() { :; }
for q in "${questions[@]}"; do
    IFS='|' read -r name args sql database <<<"$q"
    IFS=$'\t' read -r -a argv <<<"$args"
    ours() { "$kxtool" "${argv[0]}" "$lib" "${argv[@]:1}"; }
    theirs() { sqlite3 "${database:-$db}" "$sql"; }
    pair "$name" 1
done

# The whole library made from its CSV, and its works into a new database.
dump_csv=$work/dump.csv
"$kxtool" dump "$lib" >"$dump_csv"
new_lib=$work/new.KXB new_db=$work/new.db
import_lib=("$kxtool" import "$dump_csv" "$new_lib")
import_db=(sqlite3 "$new_db" ".import --csv $work/works.csv works")
prepare_ours() { rm -f "$new_lib" "${new_lib%.KXB}.KXR" "$new_lib-lock"; }
ours() { "${import_lib[@]}"; }
prepare_theirs() { rm -f "$new_db"; }
theirs() { "${import_db[@]}"; }
pair "import, full CSV" 1
m_ours=() m_theirs=()
for ((r = 0; r < 5; r++)); do
    prepare_ours; m_ours+=("$(peak_kb "${import_lib[@]}")")
    prepare_theirs; m_theirs+=("$(peak_kb "${import_db[@]}")")
done
report "import, peak MB" "$(printf '%s\n' "${m_ours[@]}" | median)" "$(printf '%s\n' "${m_theirs[@]}" | median)" 1024 1.5

# One work added to a library one short of full, against the least any
# program must do for it: read both files and write them anew, safely on disk.
mkdir -p "$work/almost" "$work/added" "$work/copied"
almost=$work/almost/lib.KXB
"$kxtool" gen 16378 "$almost" --seed 3 --shelves 20 >/dev/null
printf 'Autoren,Titel,Jahr,Ort,Verlag,Regal\r\nNeumann,Ein neues Buch,1999,Berlin,Neuer Verlag,%s\r\n' \
    "$shelf" >"$work/one.csv"
prepare_ours() { rm -f "$work/added/"*; cp "$almost" "${almost%.KXB}.KXR" "$work/added/"; }
ours() { "$kxtool" import --add "$work/one.csv" "$work/added/lib.KXB"; }
prepare_theirs() { rm -f "$work/copied/"*; }
theirs() { cp "$almost" "${almost%.KXB}.KXR" "$work/copied/" && sync "$work/copied/"*; }
pair "import --add, one" 1.3

echo "Largest ratio against its aim: $worst (aim: at most 1)"
