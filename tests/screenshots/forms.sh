#!/bin/sh
# Pictures of the review window and the sale form under Xvfb, each with a French
# notification or a stored sale loaded.
#   tests/screenshots/forms.sh <build folder> [output folder]
# Writes review.png, review-calendar.png, review-products.png, review-currency.png,
# review-en-bottom.png, saleform.png, saleform-new.png, saleform-calendar.png,
# saleform-calendar-typed.png, saleform-typed-date.png and saleform-discard.png. Needs
# xvfb-run and the two window tests built (tst_frmworking, tst_frmvente).
set -eu
. "$(dirname "$0")/window-tests.sh"
shoot tst_frmworking
shoot tst_frmvente
echo "written to $out"
