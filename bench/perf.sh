#!/usr/bin/env bash
# The figures of a keyboard that stays on screen all day, measured with the shared harness
# (measure.sh, fullkbd.sh) on the built programs, next to a one-window Qt 6 program built
# from this tree (bench/qt_one_window.cpp) in the same run. Not a test: figures depend on
# the machine, and a shared machine is noisy, so every figure is taken RUNS times and
# reported as min / median / max.
#
# usage: bench/perf.sh [-r RUNS] [-p PARTS] [-i SECONDS] [-l LABEL] [-H HARNESS] BINDIR
#   BINDIR    holds tapdeck and qt_one_window (ninja tapdeck qt_one_window)
#   -r RUNS   rounds of every part (default 3)
#   -p PARTS  comma list of: qt (the Qt program: start-up, paint, PSS, idle),
#             launcher (tapdeck: start-up, paint, PSS, idle, hover and motion CPU over the
#             launcher), fullkbd (launcher + full keyboard: idle, motion CPU, dwell error)
#             (default qt,launcher,fullkbd)
#   -i SECS   length of the idle, hover and motion windows of the launcher part (default 30)
#   -l LABEL  the name of tapdeck's rows (default tapdeck), e.g. to put two builds side by side
#   -H DIR    the shared harness (default: ../../shared/perf from this script, or $DWELL_PERF)
# Every part runs with a private session bus, as on a desktop. Results go to
# $PERF_OUT (default /tmp/dwellpad-perf-bench): the harness's rows in results/*.tsv and a
# table of medians and spreads in report.txt.
#
# What each figure is (see the harness's README): start-up = exec to the first MapNotify of
# a window of the process tree; first paint = the first XDamage on it; PSS of the tree 5 s
# after the map; CPU of the tree as % of one core over 30 s (idle: pointer parked away;
# motion: the pointer sweeping the window at 60 Hz); dwell error = a rest on a key with
# Delay Click 1 until a focused client gets the KeyPress, minus 1000 ms.
set -u
here=$(cd "$(dirname "$0")" && pwd)
runs=3 parts=qt,launcher,fullkbd window=30 label=tapdeck harness=${DWELL_PERF:-$here/../../shared/perf}
while getopts r:p:i:l:H:h opt; do
    case $opt in
        i) window=$OPTARG ;;
        l) label=$OPTARG ;;
        r) runs=$OPTARG ;;
        p) parts=$OPTARG ;;
        H) harness=$OPTARG ;;
        *) sed -n '2,/^set -u/p' "$0" | sed '$d'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: bench/perf.sh [-r RUNS] [-p PARTS] BINDIR" >&2; exit 2; }
bin=$(cd "$1" && pwd)
harness=$(cd "$harness" && pwd) || exit 1
export PERF_OUT=${PERF_OUT:-/tmp/dwellpad-perf-bench}
results=$PERF_OUT/results
mkdir -p "$results"
has() { [[ ",$parts," == *",$1,"* ]]; }

# tapdeck runs from a private copy: its setting.ini lives next to it. Delay Click 10: the
# pointer resting mid-launcher or sweeping it makes no button act within a window.
app=$(mktemp -d /tmp/dwellpad-bench.XXXXXX)
trap 'rm -rf "$app"' EXIT
cp "$bin/tapdeck" "$bin/clickdeck" "$app/" 2>/dev/null || cp "$bin/tapdeck" "$app/"
printf '[Keyboard]\nDelay Click=10\n' >"$app/setting.ini"

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores" >&2
for ((r = 1; r <= runs; r++)); do
    echo "== round $r of $runs" >&2
    if has qt; then
        "$harness/measure.sh" --dbus -n 5 -i 10 -l qt_one_window -- "$bin/qt_one_window" >/dev/null ||
            { echo "measure.sh failed on qt_one_window" >&2; exit 1; }
    fi
    if has launcher; then
        "$harness/measure.sh" --dbus -n 5 -i "$window" -M "$window" -l "$label" -- "$app/tapdeck" >/dev/null ||
            { echo "measure.sh failed on tapdeck" >&2; exit 1; }
    fi
    if has fullkbd; then
        "$harness/fullkbd.sh" "$bin" "$label" >/dev/null ||
            { echo "fullkbd.sh failed" >&2; exit 1; }
    fi
done

# The last RUNS rows of each label: min / median / max of every figure.
spread() { # FILE LABEL COLUMN-NAME
    awk -F'\t' -v l="$2" -v c="$3" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == c) k = i; next }
        $1 == l && k { print $k }' "$1" | tail -n "$runs" | sort -g |
        awk '{ a[NR] = $1 } END { if (!NR) { print "-"; exit }
            m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf "%s / %s / %s  (n=%d)", a[1], m, a[NR], NR }'
}
# The dwell error column holds "n min median max mean": the medians' and the maxima's spread.
dwell() { # FIELD (3 median, 4 max)
    awk -F'\t' -v l="$label" 'NR > 1 && $1 == l { print $5 }' "$results/fullkbd.tsv" 2>/dev/null |
        tail -n "$runs" | awk -v f="$1" '{ print $f }' | sort -g |
        awk '{ a[NR] = $1 } END { if (!NR) { print "-"; exit }
            m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf "%s / %s / %s  (n=%d)", a[1], m, a[NR], NR }'
}
full() { # COLUMN (3 idle, 4 motion)
    awk -F'\t' -v c="$1" -v l="$label" 'NR > 1 && $1 == l { print $c }' "$results/fullkbd.tsv" 2>/dev/null |
        tail -n "$runs" | sort -g |
        awk '{ a[NR] = $1 } END { if (!NR) { print "-"; exit }
            m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf "%s / %s / %s  (n=%d)", a[1], m, a[NR], NR }'
}
s=$results/summary.tsv
{
    echo "figure (min / median / max over the rounds)           $label | qt_one_window"
    for c in startup_med_ms paint_med_ms pss_tree_mb procs idle_cpu_sched_pct idle_xreq_s; do
        printf '%-28s %s | %s\n' "$c" "$(spread "$s" "$label" "$c")" "$(spread "$s" qt_one_window "$c")"
    done
    for c in hover_cpu_sched_pct motion_cpu_pct motion_xreq_s motion_ctxsw_s; do
        printf '%-28s %s\n' "launcher $c" "$(spread "$s" "$label" "$c")"
    done
    printf '%-28s %s\n' "fullkbd idle_cpu_pct" "$(full 3)"
    printf '%-28s %s\n' "fullkbd motion_cpu_pct" "$(full 4)"
    printf '%-28s %s\n' "dwell error median ms" "$(dwell 3)"
    printf '%-28s %s\n' "dwell error max ms" "$(dwell 4)"
} | tee "$PERF_OUT/report.txt"
