#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Dwellpad need.
# Idempotent: does nothing when all are present. Uses sudo only when not root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libx11-dev libxtst-dev libxkbfile-dev libxkbcommon-dev
  libpulse-dev libsystemd-dev libxi-dev
  # word prediction: presage and its English database, SQLite (the model reads presage's
  # databases itself), the US English language model whose word frequencies the build
  # takes, libthai with its dictionary, and the Thai translations whose words the build
  # counts (dpkg and apt are always there)
  libpresage-dev libpresage-data libsqlite3-dev pocketsphinx-en-us
  libthai-dev libdatrie-dev libthai-data
  libglib2.0-data libgdk-pixbuf2.0-common
  libxkbcommon-x11-dev libx11-xcb-dev  # the X server's keymap for the shared key search
  libglib2.0-dev  # GNOME's input sources (GSettings), read by the GNOME Wayland injector
  # tests, fuzzers, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  libxres-dev libxdamage-dev  # the shared measuring harness that bench/perf.sh runs
  # the private desktop of the end-to-end tests and of the first run
  xvfb xauth openbox xterm x11-utils x11-xkb-utils xkb-data xdotool imagemagick
  pulseaudio pulseaudio-utils dbus python3 python3-dbusmock xdg-utils procps
  # what screen readers read: the accessibility bus and a reader of it (AT-SPI)
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # Wayland: the client library and its scanner for the build; headless compositors (sway,
  # KWin), XWayland and a terminal for the Wayland end-to-end tests
  libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols
  sway foot xwayland kwin-wayland qt6-wayland
  # GNOME's compositor, run headless, and its settings tools, for the GNOME Wayland tests
  mutter libglib2.0-bin gsettings-desktop-schemas
  # KDE Plasma's X11 window manager, for the end-to-end tests under the window managers users run
  kwin-x11
  # GNOME's input sources (GSettings through GIO) for EN/TH where the GNOME shell owns the
  # layout; the GNOME shell itself and Xfce's window manager for the end-to-end tests
  # (91 packages, 171 MB, 15 s on a Debian 12 machine like ours)
  libglib2.0-dev gsettings-desktop-schemas libglib2.0-bin gnome-shell xfwm4 xfconf
  # IBus, which GNOME starts beside its shell: the shell records the input source it made
  # active (what EN/TH on GNOME on Wayland reads back) only once IBus runs
  ibus
  # the Debian package, its icons and its checks
  dpkg-dev file librsvg2-bin lintian appstream desktop-file-utils
  # fonts: a sans-serif face and a Thai face for the captions and key pictures
  fonts-dejavu-core fonts-thai-tlwg
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
