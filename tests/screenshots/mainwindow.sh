#!/bin/sh
# Screenshots of the main window under Xvfb, on a database of a few hundred made-up sales.
#   tests/screenshots/mainwindow.sh <build folder> [output folder]
# Writes mainwindow.png (the window as it opens) and mainwindow-menu.png (the actions
# context menu open). Needs xvfb-run; the program grabs the screen itself.
set -eu
build=$(cd "${1:?usage: mainwindow.sh <build folder> [output folder]}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/make_sample_database" "$work/home" 300
mkdir -p "$work/config/Kadrun"
# Without a window manager a maximised window keeps its design size: store a larger one.
printf '[Screen]\nWindowState=0\nLeft=0\nTop=0\nWidth=19000\nHeight=11800\n' \
    > "$work/config/Kadrun/Ostrel Ventes.ini"

shoot() {
    # $1: file, $2: menu to open (may be empty)
    KADRUN_HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    KADRUN_SCREENSHOT="$1" KADRUN_SCREENSHOT_MENU="$2" \
        xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/Kadrun"
}
shoot "$out/mainwindow.png" ""
shoot "$out/mainwindow-menu.png" "ACTIONSMANUPOPUP"
echo "written: $out/mainwindow.png $out/mainwindow-menu.png"
