#!/usr/bin/env bash
# Sets Kadrun up on a fresh Debian 12 machine.
#   ./setup.sh run    install what is missing, build, and start Kadrun
#   ./setup.sh test   install what is missing, build with the sanitizers, run every test headless
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-charts-dev libqt6opengl6-dev
  qt6-l10n-tools libgl-dev libxkbcommon-dev libqt6svg6 qt6-qpa-plugins
  libsqlcipher-dev sqlcipher libgmime-3.0-dev libxml2-dev libcurl4-gnutls-dev libetpan-dev libssl-dev qtkeychain-qt6-dev
  libopendkim-dev qt6-translations-l10n libcups2-dev
  xdg-utils fonts-dejavu-core hicolor-icon-theme adwaita-icon-theme
)
test_packages=(xvfb xauth clang-14 libclang-rt-14-dev dovecot-imapd openssl poppler-utils python3-aiosmtpd gnome-keyring dbus
  python3-dkim python3-dnspython iproute2 cups cups-client printer-driver-cups-pdf wine wine64 gcc-mingw-w64-x86-64
  python3-pyatspi at-spi2-core)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
run)
  install_missing "${packages[@]}"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKADRUN_TESTS=OFF -DKADRUN_BENCH=OFF
  cmake --build build -j "$jobs"
  exec build/bin/Kadrun
  ;;
test)
  install_missing "${packages[@]}" "${test_packages[@]}"
  # The build that runs the tests stops on any compiler warning.
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKADRUN_SANITIZE=ON -DKADRUN_BENCH=OFF \
    -DKADRUN_WERROR=ON
  cmake --build build-test -j "$jobs"
  # Tests run offscreen; a few take screenshots in a real X server, hence xvfb-run.
  # A test that fails once fails the run: the leak check's one known false alarm (a thread
  # that Qt is still ending at exit) is suppressed in tests/lsan.supp.
  xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --test-dir build-test --output-on-failure -j "$jobs"
  # Fuzz targets: a short run each, to catch a crash that the corpus alone would miss.
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKADRUN_FUZZ=ON -DKADRUN_TESTS=OFF -DKADRUN_BENCH=OFF >/dev/null
  fuzzers=(phrasefile ordermail maildecoder)
  cmake --build build-fuzz -j "$jobs" --target "${fuzzers[@]/#/fuzz_}"
  for name in "${fuzzers[@]}"; do
    fuzzer=$(find build-fuzz -type f -name "fuzz_$name" -perm -u+x | head -n 1)
    corpus=build-fuzz/corpus-$name
    mkdir -p "$corpus"
    [ -d "fuzz/$name/corpus" ] && cp -r "fuzz/$name/corpus/." "$corpus/"
    echo "Fuzzing $name for 30 s"
    "$fuzzer" -max_total_time=30 -timeout=10 -rss_limit_mb=2048 "$corpus" >/dev/null 2>build-fuzz/fuzz.log \
      || { tail -50 build-fuzz/fuzz.log; exit 1; }
  done
  echo "All tests passed."
  ;;
*)
  echo "usage: $0 run|test" >&2
  exit 2
  ;;
esac
