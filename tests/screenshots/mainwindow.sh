#!/bin/sh
# Screenshots of the main window under Xvfb, on a database of a few hundred made-up sales.
#   tests/screenshots/mainwindow.sh <build folder> [output folder]
# Writes mainwindow.png (the window as it opens) and mainwindow-menu.png (the actions
# context menu open), then the grid's situations from the test tst_mainwindowscreen:
# main-all-months.png (default column widths), main-march-empty.png and
# main-march-ruroded.png (a month without sales: the sentence in the grid's place),
# main-narrow.png and main-narrow-all-months.png (short month names), main-first-start.png
# (no sale at all). Needs xvfb-run, make_sample_database and tst_mainwindowscreen built, in a
# build folder with tests or benchmarks (the program's screenshot hook comes only with them).
set -eu
. "$(dirname "$0")/window-tests.sh"

"$build/bin/make_sample_database" "$work/home" 300
mkdir -p "$work/config/Kadrun"
# Without a window manager a maximised window keeps its design size: store a larger one.
printf '[Screen]\nWindowState=0\nLeft=0\nTop=0\nWidth=19000\nHeight=11800\n' \
    > "$work/config/Kadrun/Ostrel Ventes.ini"

shoot_program() {
    # $1: file, $2: menu to open (may be empty)
    KADRUN_HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    KADRUN_SCREENSHOT="$1" KADRUN_SCREENSHOT_MENU="$2" \
        xvfb-run -a -s "$screen" "$build/bin/Kadrun"
}
shoot_program "$out/mainwindow.png" ""
shoot_program "$out/mainwindow-menu.png" "ACTIONSMANUPOPUP"

# The test empties its application folder: shoot gives it one of its own.
shoot tst_mainwindowscreen
echo "written to $out"
