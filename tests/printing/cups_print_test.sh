#!/usr/bin/env bash
# Prints through a real CUPS queue: a cups-pdf queue becomes the default
# printer, print_check sends a library report of seven works and a page of
# call-number labels to it, kxtool print (when given) the labels of a shelf,
# and the PDFs that arrive are checked. Starts cupsd
# when none runs and stops the one it started; removes its queue again.
# Usage: cups_print_test.sh PATH/TO/print_check [PATH/TO/kxtool]
set -uo pipefail
# lpstat answers in the user's language; the checks below read its English.
export LC_ALL=C

print_check="$1"
kxtool="${2:-}"
queue="katalox-test-pdf"
ppd="lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"
skip=77

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root to run cupsd and add a queue"
    exit $skip
fi
for tool in cupsd lpadmin lpstat pdfinfo pdftotext flock; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing (bash scripts/install-deps.sh installs it)"
        exit 1
    fi
done

# One run at a time on this machine: another run would stop the cupsd this
# one prints through, or take the default printer from under it.
exec 9>/tmp/katalox-cups-print-test.lock
if ! flock -w 200 9; then
    echo "FAIL: another run of this test holds /tmp/katalox-cups-print-test.lock"
    exit 1
fi

started_pid=""
previous_default=""
work_dir="$(mktemp -d)"
stamp="$work_dir/stamp"

cleanup() {
    lpadmin -x "$queue" 2>/dev/null
    if [ -n "$previous_default" ]; then
        lpadmin -d "$previous_default" 2>/dev/null
    fi
    if [ -n "$started_pid" ]; then
        kill "$started_pid" 2>/dev/null
        wait "$started_pid" 2>/dev/null
    fi
    rm -rf "$work_dir"
}
trap cleanup EXIT

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

if ! scheduler_running; then
    # Without the lock: a cupsd left behind must not hold it for later runs.
    cupsd -f 9>&- &
    started_pid=$!
    for _ in $(seq 1 50); do
        scheduler_running && break
        sleep 0.2
    done
    if ! scheduler_running; then
        echo "FAIL: cupsd did not start"
        exit 1
    fi
    echo "started cupsd (pid $started_pid)"
fi

previous_default="$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')"
if ! lpadmin -p "$queue" -E -v cups-pdf:/ -m "$ppd" 2>"$work_dir/lpadmin.err"; then
    cat "$work_dir/lpadmin.err"
    echo "FAIL: cannot add the cups-pdf queue"
    exit 1
fi
lpadmin -d "$queue" || { echo "FAIL: cannot make $queue the default"; exit 1; }

# Where cups-pdf puts the jobs of this user.
home="$(getent passwd "$(id -un)" | cut -d: -f6)"
out="$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)"
out="${out:-/var/spool/cups-pdf/\${USER\}}"
out="${out//\$\{HOME\}/$home}"
out="${out//\$\{USER\}/$(id -un)}"
out_dirs=("$out" /var/spool/cups-pdf/ANONYMOUS)

# Prints one printout and waits for its PDF; echoes the PDF's path.
print_and_fetch() {
    touch "$stamp"
    sleep 1
    if ! "$print_check" "$@" >"$work_dir/print_check.log" 2>&1; then
        cat "$work_dir/print_check.log" >&2
        echo "FAIL: print_check $* did not hand the document to the queue" >&2
        return 1
    fi
    # The default printer as the program reads it: queue, driver, device URI.
    if ! grep -qx "profile $queue,CUPS,cups-pdf:/" "$work_dir/print_check.log"; then
        echo "FAIL: the default printer was read as: $(grep '^profile' "$work_dir/print_check.log")" >&2
        return 1
    fi
    fetch_pdf "$*"
}

# Waits for the PDF of the job printed since the stamp; echoes its path.
fetch_pdf() {
    for _ in $(seq 1 120); do
        local found
        found="$(find "${out_dirs[@]}" -maxdepth 1 -name '*.pdf' -newer "$stamp" 2>/dev/null | head -n 1)"
        if [ -n "$found" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
            sleep 0.5
            echo "$found"
            return 0
        fi
        sleep 0.5
    done
    echo "FAIL: no PDF arrived from $queue for: $1" >&2
    tail -n 20 /var/log/cups/error_log >&2 2>/dev/null
    return 1
}

# Checks page count and, where the driver keeps the text, the heading.
check_pdf() {
    local pdf="$1" pages="$2" heading="$3"
    local got
    got="$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages:[[:space:]]*//p')"
    echo "$pdf: $got page(s)"
    if [ "$got" != "$pages" ]; then
        echo "FAIL: $pdf has $got pages, expected $pages"
        return 1
    fi
    # The job carries the document name as its title.
    if ! pdfinfo "$pdf" 2>/dev/null | grep -q '^Title:.*BUCHWART  V 2\.2'; then
        echo "FAIL: $pdf does not carry the document name BUCHWART  V 2.2"
        return 1
    fi
    local text
    text="$(pdftotext -enc UTF-8 "$pdf" - 2>/dev/null)"
    if ! grep -q '[A-Za-z]' <<<"$text"; then
        # cups-pdf turns the fonts into Type 3 glyphs without text.
        echo "note: the driver kept no readable text in $pdf"
    elif ! grep -qF "$heading" <<<"$text" || ! grep -qF "von Wendrich T." <<<"$text"; then
        echo "FAIL: heading \"$heading\" not found in $pdf"
        return 1
    fi
    return 0
}

status=0
if pdf="$(print_and_fetch library 7)"; then
    check_pdf "$pdf" 3 "Gesamte Bibliothek" || status=1
    rm -f "$pdf"
else
    status=1
fi
if pdf="$(print_and_fetch labels 10)"; then
    check_pdf "$pdf" 1 "Neu eingefügte Werk-Signaturen" || status=1
    rm -f "$pdf"
else
    status=1
fi
# kxtool print: labels of one shelf from the fourth place on, sent to the
# queue by its name.
if [ -n "$kxtool" ]; then
    lib="$work_dir/LIB.KXB"
    "$kxtool" gen 12 "$lib" --seed 7 --shelves 2 >/dev/null || { echo "FAIL: kxtool gen"; exit 1; }
    shelf_line="$("$kxtool" list "$lib" regale | head -n 1)"
    code="${shelf_line:0:2}"
    works_on_shelf="$("$kxtool" search "$lib" --regal "${shelf_line:7}" | wc -l)"
    touch "$stamp"
    sleep 1
    if "$kxtool" print "$lib" --labels --shelf "$code" --start 4 --printer "$queue" \
        >"$work_dir/kxtool.log" 2>&1 && [ ! -s "$work_dir/kxtool.log" ]; then
        if pdf="$(fetch_pdf "kxtool print --shelf $code")"; then
            check_pdf "$pdf" $(( (works_on_shelf + 3 + 9) / 10 )) "Neu eingefügte Werk-Signaturen" || status=1
            rm -f "$pdf"
        else
            status=1
        fi
    else
        cat "$work_dir/kxtool.log"
        echo "FAIL: kxtool print did not hand the labels to $queue"
        status=1
    fi
fi
[ $status -eq 0 ] && echo "PASS: every printout came out of $queue"
exit $status
