#!/bin/sh
# Pictures of the printing windows under Xvfb: the sales list's print preview, the monthly
# chart, the envelope window and its preview.
#   tests/screenshots/printing.sh <build folder> [output folder]
# Writes list-preview.png, frmstats.png, frmetiquette.png and envelope-preview.png. Needs
# xvfb-run and the tests tst_saleslistprint, tst_frmstats and tst_frmetiquette built.
set -eu
build=$(cd "${1:?usage: printing.sh <build folder> [output folder]}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {
    # $1: test program; runs only its screenshots slot (or $2), on a fresh folder and settings.
    rm -rf "$work/home" "$work/config"
    mkdir -p "$work/home" "$work/config"
    KADRUN_HOME="$work/home/test-scratch" XDG_CONFIG_HOME="$work/config" KADRUN_SCREENSHOT_DIR="$out" \
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/$1" "${2:-screenshots}"
}
shoot tst_saleslistprint previewShowsLandscapePages
shoot tst_frmstats
shoot tst_frmetiquette
echo "written to $out"
