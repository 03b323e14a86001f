#!/bin/sh
# Every window at its smallest size under Xvfb, at the desktop's font and at 1.8 times it:
# smallest-<window>-normal.png and smallest-<window>-large.png. Needs xvfb-run and
# tst_windowsizes built.
#   tests/screenshots/smallest.sh <build folder> [output folder]
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_windowsizes smallestSizeCutsNothing
echo "written to $out"
