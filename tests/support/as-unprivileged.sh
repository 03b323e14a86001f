#!/bin/sh
# Runs a command as a user without privileges: as "nobody" when started by the superuser (as
# CI runs the tests), else as the user already. Permissions hold for such a user only.
if [ "$(id -u)" -eq 0 ]; then
    # Its own temporary folder, in a place that user may write to.
    TMPDIR=$(mktemp -d)
    chmod 1777 "$TMPDIR"
    export TMPDIR HOME="$TMPDIR"
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    status=$?
    rm -rf "$TMPDIR"
    exit $status
fi
exec "$@"
