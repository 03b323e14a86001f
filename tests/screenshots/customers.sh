#!/bin/sh
# Pictures of the customers window and the licence-generator window under Xvfb.
#   tests/screenshots/customers.sh <build folder> [output folder]
# Needs xvfb-run and the window tests built (tst_frmclients, tst_licence).
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_frmclients
shoot tst_licence
echo "written to $out"
