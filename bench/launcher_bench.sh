#!/bin/bash
# Launcher figures on a private X display:
#   - time from start to the launcher's first paint (targets: under 120 ms)
#   - resident memory 5 s after start (under 40 MB)
#   - CPU used over 30 s idle with the credits panel's fading text running, as % of one
#     core (under 0.2 %)
# Usage: bench/launcher_bench.sh [path/to/tapdeck] [runs]
# Starts its own Xvfb (-displayfd) and openbox, and stops them again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tapdeck=${1:-}
if [[ -z "$tapdeck" ]]; then
    tapdeck=$(ls -t "$here"/../build/*/bin/tapdeck 2>/dev/null | head -n1 || true)
fi
runs=${2:-5}
# Where the launcher sits and where its controls are: the table the end-to-end tests read too.
geometry="$here/../tests/support/panel-geometry.sh"
launcher=$("$geometry" rect Main -)
face=$("$geometry" rect Main TitleFace)
about=$("$geometry" centre Main BtnAbout)
read -r main_x main_y _ _ <<<"$launcher"
read -r face_x face_y _ _ <<<"$face"
read -r about_x about_y <<<"$about"
[[ -x "$tapdeck" ]] || { echo "no tapdeck executable (give its path)" >&2; exit 1; }

work=$(mktemp -d /tmp/launcher-bench-XXXXXX)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A private copy: setting.ini would live next to it.
cp "$tapdeck" "$work/tapdeck"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# Polls one pixel of the launcher's title button until the launcher has been painted, and
# prints the milliseconds from the program's start.
first_paint_ms() {
    python3 - "$work/tapdeck" $((main_x + face_x)) $((main_y + face_y)) <<'PY'
import ctypes, subprocess, sys, time
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
d = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(d)
# A spot of the title button's face below its caption: light sky blue once painted.
X, Y = int(sys.argv[2]), int(sys.argv[3])
def pixel():
    img = x11.XGetImage(d, root, X, Y, 1, 1, 0xFFFFFFFF, 2)
    p = x11.XGetPixel(img, 0, 0)
    x11.XDestroyImage(img)
    return (p >> 16) & 255, (p >> 8) & 255, p & 255
start = time.monotonic()
proc = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
while True:
    r, g, b = pixel()
    if r > 120 and g > 170 and b > 200:
        break
    if time.monotonic() - start > 10 or proc.poll() is not None:
        print("nan")
        proc.kill()
        sys.exit(0)
    time.sleep(0.0005)
print(f"{(time.monotonic() - start) * 1000:.1f}")
proc.terminate()
proc.wait()
PY
}

echo "tapdeck: $tapdeck"
# Other work on the machine lengthens the start: say how busy it was.
echo "load average: $(cut -d" " -f1-3 /proc/loadavg), $(nproc) cores"
echo "first paint (ms), $runs runs:"
times=()
for ((i = 0; i < runs; i++)); do
    t=$(first_paint_ms)
    times+=("$t")
    echo "  $t"
    sleep 0.3
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "  median %s ms\n", a[int((NR+1)/2)]}'

# Memory and idle CPU of one long run, with the credits panel open (its text fades).
"$work/tapdeck" >"$work/tapdeck.log" 2>&1 &
tap=$!
pids+=("$tap")
sleep 1
xdotool mousemove $((main_x + about_x)) $((main_y + about_y)) click 1   # About
xdotool mousemove 1200 1000                                               # rest the pointer elsewhere
sleep 4
rss_kb=$(awk '/^VmRSS:/ {print $2}' /proc/$tap/status)
echo "resident memory after 5 s: $((rss_kb / 1024)) MB ($rss_kb kB)"

# The scheduler's own run time of every thread, in nanoseconds: clock ticks (1/100 s) are
# too coarse for a figure of a few tenths of a per cent.
runtime_ns() { cat /proc/$tap/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
wakeups() { awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}' /proc/$tap/status; }
before=$(runtime_ns)
wake_before=$(wakeups)
sleep 30
after=$(runtime_ns)
wake_after=$(wakeups)
awk -v a="$before" -v b="$after" -v w=$((wake_after - wake_before)) \
    'BEGIN {printf "idle CPU over 30 s: %.3f %% of one core (%.1f ms run time, %d wake-ups of the main thread)\n", (b - a) / 1e9 / 30 * 100, (b - a) / 1e6, w}'
