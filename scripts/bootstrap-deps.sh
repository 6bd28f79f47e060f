#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: when everything is present it prints nothing and changes nothing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format
  # window, input, GL context; rendering
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri
  # physics, audio, store, network, data
  libbullet-dev libopenal-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev nlohmann-json3-dev
  # maths, text, images, immediate-mode interface, tweening, command line
  libglm-dev libstb-dev fonts-dejavu-core fonts-comfortaa libimgui-dev libtweeny-dev libcli11-dev
  # installing and packaging: the manual page from --help, the .deb's dependencies from its libraries
  help2man dpkg-dev file
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev xvfb xauth sox desktop-file-utils
  # the package checked as Debian checks its own, its AppStream data; windows under a window manager
  lintian appstream openbox xdotool x11-utils
  # GNU time: the benchmarks read a child's own peak memory through it
  time
  # fuzzing (make fuzz): clang with libFuzzer; chattr (e2fsprogs) makes the read-only store of a test
  clang libclang-rt-14-dev e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
