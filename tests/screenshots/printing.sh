#!/bin/sh
# Pictures of the printing windows under Xvfb: the sales list's print preview, the monthly
# chart, the envelope window and its preview.
#   tests/screenshots/printing.sh <build folder> [output folder]
# Writes list-preview.png, frmstats.png, frmetiquette.png and envelope-preview.png. Needs
# xvfb-run and the tests tst_saleslistprint, tst_frmstats and tst_frmetiquette built.
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_saleslistprint previewShowsLandscapePages
shoot tst_frmstats
shoot tst_frmetiquette
echo "written to $out"
