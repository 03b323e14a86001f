#!/bin/sh
# Pictures of the products window, the database password window, the progress window of
# the database file commands and the phrase editor under Xvfb.
#   tests/screenshots/products.sh <build folder> [output folder]
# Needs xvfb-run and the window tests built (tst_frmproduits, and the others when built).
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_frmproduits
shoot tst_frmmotdepasse
shoot tst_databasefilecommands
shoot tst_frmlangue
echo "written to $out"
