#!/bin/sh
# Pictures of the mail windows under Xvfb: the progress window during a reading, the
# mail settings window, the SMTP sending window and the certificate question.
#   tests/screenshots/mail.sh <build folder> [output folder]
# Writes progress.png, mailsettings.png, sending.png and certificate.png. Needs xvfb-run and
# tst_frmpb, tst_mailcommands and tst_mailsender built.
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_frmpb
shoot tst_mailcommands
shoot tst_mailsender
echo "written to $out"
