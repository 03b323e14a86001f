#!/bin/sh
# Pictures of the review window and the sale form under Xvfb, each with a French
# notification or a stored sale loaded.
#   tests/screenshots/forms.sh <build folder> [output folder]
# Writes review.png, review-calendar.png, review-products.png, review-currency.png,
# review-en-bottom.png, saleform.png and saleform-new.png. Needs xvfb-run and the two
# window tests built (tst_frmworking, tst_frmvente).
set -eu
build=$(cd "${1:?usage: forms.sh <build folder> [output folder]}" && pwd)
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
    KADRUN_HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    KADRUN_TEST_DATA="$source_dir/tests/data" KADRUN_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/$1" screenshots
}
shoot tst_frmworking
shoot tst_frmvente
echo "written to $out"
