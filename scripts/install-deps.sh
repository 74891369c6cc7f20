#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Brimlow need.
# Idempotent: only missing packages are installed; uses sudo when not run as root.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config git ccache clang-14 libclang-rt-14-dev clang-format-14
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # program and toolkit libraries
    libsqlite3-dev libhidapi-dev zlib1g-dev libminizip-dev libsodium-dev
    libcairo2-dev libpango1.0-dev libfontconfig-dev libstb-dev
    libcurl4-openssl-dev libudev-dev libpulse-dev libglib2.0-dev
    libx11-dev libxext-dev libxi-dev libxtst-dev libxkbcommon-dev xkb-data
    libxcb1-dev libxcb-shm0-dev libxcb-render0-dev
    # the screen light on Wayland sessions: the portal's stream comes over PipeWire
    libpipewire-0.3-dev
    # fonts staged into the program folder
    fonts-open-sans fonts-dejavu-core fonts-liberation2
    # real-window tests
    xvfb xdotool x11-apps x11-utils x11-xkb-utils xclip
    # xrdb sets Xft.dpi for the tests of high-density screens; xhost lets the tests reach a
    # Wayland session's XWayland
    x11-xserver-utils
    # a window manager that publishes the active window, for the per-program profile tests
    openbox
    # a private session bus for the portal and D-Bus tests
    dbus-daemon
    # the sound capture's tests: a private PulseAudio server with null sinks, and its
    # command-line clients (pacat plays their tones, pactl changes the default sink)
    pulseaudio pulseaudio-utils
    # Wayland sessions, headless: sway with XWayland (and swaybg for its plain background), grim
    # reads its pixels back; PipeWire with WirePlumber carries the screen-sharing tests' video,
    # the desktop portal with its wlroots backend is the real screen sharing; foot is a native
    # Wayland program to give the focus to, wtype types on a virtual keyboard of the desktop
    sway xwayland swaybg grim pipewire wireplumber xdg-desktop-portal xdg-desktop-portal-wlr foot
    wtype
    # the active program on wlroots desktops: wayland-scanner makes the client code from the
    # foreign-toplevel protocol's XML, which Debian ships with its Rust protocol sources
    libwayland-dev wayland-protocols librust-wayland-protocols-dev
    # the Debian package: built by CPack (dpkg-shlibdeps, file), checked by lintian,
    # desktop-file-validate and man
    dpkg-dev file lintian desktop-file-utils man-db
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
