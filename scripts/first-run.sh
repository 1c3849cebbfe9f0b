#!/usr/bin/env bash
# The newcomer's first run, on a private virtual desktop: starts tapdeck next to a terminal
# that holds the keyboard focus, opens the full keyboard by resting the pointer on the
# launcher's "Normal" button, types a word by resting on keys, switches to Thai and types
# a Thai word, saves screenshots and prints what arrived in the terminal.
#
#   scripts/first-run.sh <bin-dir>      (run.sh calls it when there is no DISPLAY)
#
# Everything it starts it stops again, by PID. Screenshots go to ./first-run-screens/.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/tapdeck" ]; then
  echo "usage: $0 <bin-dir>   (the folder that holds the built tapdeck)" >&2
  exit 2
fi
bin_dir=$(cd "$1" && pwd)
# Where the panels put their controls: the table the end-to-end tests read too.
geometry="$(cd "$(dirname "$0")/.." && pwd)/tests/support/panel-geometry.sh"
screens="$PWD/first-run-screens"
work=$(mktemp -d -t dwellpad-first-run.XXXXXX)
pids=()

stop_all() {
  # Newest first: the programs before the window manager, the X server last.
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT

need() {
  command -v "$1" >/dev/null || { echo "first-run: $1 is missing; run scripts/setup.sh" >&2; exit 1; }
}
for tool in Xvfb openbox xterm xdotool xprop setxkbmap import; do need "$tool"; done

# Polls a command until it succeeds, up to $1 tenths of a second.
wait_until() {
  local tenths=$1; shift
  for ((n = 0; n < tenths; n++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "first-run: gave up waiting for: $*" >&2
  return 1
}

# --- A private desktop ---------------------------------------------------------------------
# -noreset: without it the server resets (and forgets the layouts) whenever its last
# client leaves, as setxkbmap does right away.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_until 100 grep -q . "$work/display"
display_number=$(head -n1 "$work/display")
export DISPLAY=":$display_number"
echo "first-run: private desktop on $DISPLAY"

# US English and Thai, so that EN/TH has a language to switch to.
setxkbmap -layout us,th
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_until 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

typed="$work/typed.txt"
# The inner sh expands its own "$1": the file name passed after it.
# shellcheck disable=SC2016
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 -title first-run-target -geometry 80x10+700+40 \
  -xrm 'XTerm*allowTitleOps: false' -e sh -c 'exec cat > "$1"' sh "$typed" \
  >"$work/xterm.log" 2>&1 &
pids+=($!)
wait_until 100 test -e "$typed"
terminal=$(xdotool search --name '^first-run-target$' | head -n1)
xdotool windowactivate --sync "$terminal" 2>/dev/null || xdotool windowfocus --sync "$terminal"

# --- tapdeck in a folder of its own, with a one-second delay -------------------------------
mkdir -p "$work/app"
# deckguard, the key-release watcher, goes beside tapdeck: without it tapdeck opens a box
# that says keys may stay held, and no rest acts while a box is open.
cp "$bin_dir/tapdeck" "$bin_dir/deckguard" "$bin_dir/clickdeck" "$work/app/"
printf '[Keyboard]\nDelay Click=1\n' >"$work/app/setting.ini"
# What word prediction learns from the demonstration stays in its own folder.
(cd "$work/app" && XDG_DATA_HOME="$work/data" exec ./tapdeck) >"$work/tapdeck.log" 2>&1 &
pids+=($!)
wait_until 150 xdotool search --name '^Main$'
launcher=$(xdotool search --name '^Main$' | head -n1)

# Window position (x y) of a window id.
position() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '$1=="X"{x=$2} $1=="Y"{y=$2} END{print x, y}'
}

# Rests the pointer on the centre of a control of a window (its id, its title and the
# control's name) for the given seconds: with a one-second delay a rest acts one second
# after the pointer came and again every second, so a rest of 1.5 s acts once, with half a
# second to spare on either side.
rest_on() {
  local window=$1 title=$2 control=$3 seconds=$4 wx wy cx cy centre
  centre=$("$geometry" centre "$title" "$control")
  read -r cx cy <<<"$centre"
  read -r wx wy < <(position "$window")
  xdotool mousemove $((wx + cx)) $((wy + cy))
  sleep "$seconds"
}

mkdir -p "$screens"
import -window root "$screens/desktop-launcher.png"
import -window "$launcher" "$screens/launcher.png"

echo "first-run: resting on the launcher's \"Normal\" button"
rest_on "$launcher" Main BtnKFull 1.5
wait_until 50 xdotool search --name '^FormKeyFull$'
keyboard=$(xdotool search --name '^FormKeyFull$' | head -n1)

# Rests on character key n of the full keyboard (Btn0 to Btn47).
type_key() { rest_on "$keyboard" FormKeyFull "Btn$1" 1.5; }

echo "first-run: typing \"tapdeck\" by resting on keys"
for n in 17 25 22 27 15 39 32; do type_key "$n"; done   # t a p d e c k
rest_on "$keyboard" FormKeyFull BtnSpc 1.5
echo "first-run: EN/TH, then a Thai word"
rest_on "$keyboard" FormKeyFull BtnChangeFont 1.5        # EN/TH: to Thai
for n in 14 43 22; do type_key "$n"; done               # ไ ท ย
rest_on "$keyboard" FormKeyFull BtnChangeFont 1.5        # EN/TH: back to English
import -window root "$screens/desktop-keyboard.png"
import -window "$keyboard" "$screens/full-keyboard.png"
rest_on "$keyboard" FormKeyFull BtnEnter 1.5             # Enter ends the terminal's line
xdotool mousemove 1200 1000
wait_until 30 grep -q . "$typed" || true

echo "first-run: screenshots in $screens"
echo "first-run: what arrived in the terminal:"
echo "----"
cat "$typed"
echo "----"
