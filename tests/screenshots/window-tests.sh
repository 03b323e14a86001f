# Sourced by the screenshot scripts: takes their arguments <build folder> [output folder],
# makes the output and a scratch folder, and gives shoot.
#   shoot <test program> [slot]: runs the program's "screenshots" slot (or the one named)
#   under Xvfb, on a fresh application folder and settings, writing into the output folder.
build=$(cd "${1:?usage: $0 <build folder> [output folder]}" && pwd)
out=${2:-$build/screenshots}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screen="-screen 0 1600x1000x24"

shoot() {
    if [ ! -x "$build/bin/$1" ]; then
        echo "$1 is not built in $build" >&2
        return 1
    fi
    rm -rf "$work/home" "$work/config"
    # The test fixtures empty only a folder whose path says it is a test's.
    mkdir -p "$work/home/test-scratch" "$work/config"
    KADRUN_HOME="$work/home/test-scratch" XDG_CONFIG_HOME="$work/config" \
    KADRUN_TEST_DATA="$source_dir/tests/data" KADRUN_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "$screen" "$build/bin/$1" "${2:-screenshots}"
}
