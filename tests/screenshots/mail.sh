#!/bin/sh
# Pictures of the mail windows under Xvfb: the progress window during a reading and the
# mail settings window.
#   tests/screenshots/mail.sh <build folder> [output folder]
# Writes progress.png and mailsettings.png. Needs xvfb-run and tst_frmpb and
# tst_mailcommands built.
set -eu
build=$(cd "${1:?usage: mail.sh <build folder> [output folder]}" && pwd)
out=${2:-$build/screenshots}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {
    # $1: test program; runs only its screenshots slot, on a fresh folder and settings.
    rm -rf "$work/home" "$work/config"
    mkdir -p "$work/home" "$work/config"
    KADRUN_HOME="$work/home/test-scratch" XDG_CONFIG_HOME="$work/config" \
    KADRUN_TEST_DATA="$source_dir/tests/data" KADRUN_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/$1" screenshots
}
shoot tst_frmpb
shoot tst_mailcommands
echo "written to $out"
