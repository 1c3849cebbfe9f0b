#!/usr/bin/env bash
# What the fading titles cost a panel at rest: tapdeck with the launcher and the full
# keyboard shown (the keyboard opened by a click on "Normal", as the shared harness's
# fullkbd.sh does), the pointer parked away, for SECONDS per round. Per round it prints the
# CPU of tapdeck's process tree as % of one core (from the scheduler's nanosecond counters
# in /proc/PID/task/*/schedstat, finer than the clock ticks fullkbd.sh reads) and the X
# traffic of the tree per second (the shared harness's xreqcount): requests, replies (a
# reply is a round trip the program waited for) and events. Not a test: figures depend on
# the machine and on what else runs on it; compare builds in one run (-b BINDIR2).
#
# usage: bench/title-fade.sh [-r ROUNDS] [-s SECONDS] [-b OTHER_BINDIR] [-H HARNESS] BINDIR
#   BINDIR   holds tapdeck and deckguard (build/release/bin)
#   -r       rounds per build (default 3), -s seconds per round (default 60)
#   -b       a second build, measured in turn with the first (e.g. a copy of the bin folder
#            of an older commit)
#   -H       the shared harness (default ../../shared/perf from this script, or $DWELL_PERF)
# Rows go to $PERF_OUT/results/title-fade.tsv (default PERF_OUT /tmp/dwellpad-perf-bench).
set -u
here=$(cd "$(dirname "$0")" && pwd)
rounds=3 secs=60 other="" harness=${DWELL_PERF:-$here/../../shared/perf}
while getopts r:s:b:H:h opt; do
    case $opt in
        r) rounds=$OPTARG ;;
        s) secs=$OPTARG ;;
        b) other=$(cd "$OPTARG" && pwd) || exit 2 ;;
        H) harness=$OPTARG ;;
        *) sed -n '2,/^set -u/p' "$0" | sed '$d'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: bench/title-fade.sh [-r ROUNDS] [-s SECONDS] [-b BINDIR2] BINDIR" >&2; exit 2; }
bin=$(cd "$1" && pwd) || exit 2
harness=$(cd "$harness" && pwd) || { echo "no shared harness (give -H DIR)" >&2; exit 2; }
export PERF_OUT=${PERF_OUT:-/tmp/dwellpad-perf-bench}
source "$harness/lib.sh"
pb_build

# One round: a private desktop, tapdeck from a private copy, the keyboard opened, then the
# measurement. Prints "cpu_pct requests_s replies_s events_s".
round() { # BINDIR
    local wd tp x y i
    wd=$(mktemp -d /tmp/title-fade.XXXXXX)
    tp=""
    (
        trap '[ -n "$tp" ] && pb_kill_tree "$tp" 2; pb_env_stop; rm -rf "$wd"' EXIT
        pb_env_start "$wd" >&2 || exit 1
        pb_dbus_start || exit 1
        mkdir -p "$wd/app"
        cp "$1/tapdeck" "$wd/app/"
        [ -x "$1/deckguard" ] && cp "$1/deckguard" "$wd/app/"
        printf '[Keyboard]\nDelay Click=10\n' >"$wd/app/setting.ini"
        (cd "$wd" && exec setsid "$wd/app/tapdeck" >"$wd/tapdeck.log" 2>&1) &
        tp=$!
        win() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
        for i in $(seq 200); do [ -n "$(win Main)" ] && break; sleep 0.05; done
        [ -n "$(win Main)" ] || { echo "no launcher" >&2; exit 1; }
        sleep 0.5
        eval "$(xdotool getwindowgeometry --shell "$(win Main)")"
        # "Normal" (BtnKFull: 16,40 73x57 in the launcher).
        "$PB_BIN/xptr" move $((X + 52)) $((Y + 68)); sleep 0.2; xdotool click 1
        for i in $(seq 200); do [ -n "$(win FormKeyFull)" ] && break; sleep 0.05; done
        [ -n "$(win FormKeyFull)" ] || { echo "no full keyboard" >&2; exit 1; }
        "$PB_BIN/xptr" move 1279 0
        sleep 3
        tp=$(pgrep -n -f "^$wd/app/tapdeck" || echo "$tp")
        ns() { local t=0 p f v; for p in $(pb_tree "$tp"); do
            for f in /proc/"$p"/task/*/schedstat; do
                v=$(awk '{ print $1 }' "$f" 2>/dev/null) && t=$((t + ${v:-0})); done; done; echo $t; }
        a=$(ns)
        "$PB_BIN/xreqcount" "$tp" "$secs" >"$wd/xreq.txt" 2>&1
        b=$(ns)
        grep '^TREE' "$wd/xreq.txt" | awk -v a="$a" -v b="$b" -v s="$secs" '{
            for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
            printf "%.4f %.2f %.2f %.2f\n", (b - a) / 1e9 / s * 100,
                v["requests"] / v["secs"], v["replies"] / v["secs"], v["events"] / v["secs"] }'
    )
}

mkdir -p "$PERF_OUT/results"
out=$PERF_OUT/results/title-fade.tsv
[ -f "$out" ] || printf 'build\tdate\tseconds\tcpu_pct\txrequests_s\txreplies_s\txevents_s\n' >"$out"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores" >&2
builds=("$bin")
[ -n "$other" ] && builds+=("$other")
for ((r = 1; r <= rounds; r++)); do
    for b in "${builds[@]}"; do
        row=$(round "$b") || { echo "round $r of $b failed" >&2; exit 1; }
        printf '%s\t%s\t%s\t%s\n' "$b" "$(date +%F-%T)" "$secs" "$row" | tr ' ' '\t' | tee -a "$out"
    done
done
# min / median / max of the CPU per build over this run's rows.
for b in "${builds[@]}"; do
    tail -n $((rounds * ${#builds[@]})) "$out" | awk -F'\t' -v b="$b" '$1 == b { print $4 }' |
        sort -g | awk -v b="$b" '{ a[NR] = $1 } END {
            m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf "%s: idle CPU %% min / median / max %s / %s / %s (n=%d)\n", b, a[1], m, a[NR], NR }'
done
