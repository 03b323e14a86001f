#!/bin/sh
# Pictures of the mail windows under Xvfb: the progress window during a reading and the
# mail settings window.
#   tests/screenshots/mail.sh <build folder> [output folder]
# Writes progress.png and mailsettings.png. Needs xvfb-run and tst_frmpb and
# tst_mailcommands built.
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_frmpb
shoot tst_mailcommands
echo "written to $out"
