#!/bin/sh
# Pictures of the customers window and the licence-generator window under Xvfb.
#   tests/screenshots/customers.sh <build folder> [output folder]
# Needs xvfb-run and the window tests built (tst_frmclients, tst_licence).
set -eu
build=$(cd "${1:?usage: customers.sh <build folder> [output folder]}" && pwd)
out=${2:-$build/screenshots}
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
    KADRUN_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/$1" screenshots
}
shoot tst_frmclients
shoot tst_licence
echo "written to $out"
