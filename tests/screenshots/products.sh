#!/bin/sh
# Pictures of the products window, the database password window and the phrase editor
# under Xvfb.
#   tests/screenshots/products.sh <build folder> [output folder]
# Needs xvfb-run and the window tests built (tst_frmproduits, and the others when built).
set -eu
build=$(cd "${1:?usage: products.sh <build folder> [output folder]}" && pwd)
out=${2:-$build/screenshots}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {
    # $1: test program; runs only its screenshots slot, on a fresh folder and settings.
    [ -x "$build/bin/$1" ] || return 0
    rm -rf "$work/home" "$work/config"
    mkdir -p "$work/home/test-scratch" "$work/config"
    KADRUN_HOME="$work/home/test-scratch" XDG_CONFIG_HOME="$work/config" \
    KADRUN_TEST_DATA="$source_dir/tests/data" KADRUN_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/$1" screenshots
}
shoot tst_frmproduits
shoot tst_frmmotdepasse
shoot tst_frmlangue
echo "written to $out"
