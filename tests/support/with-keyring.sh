#!/bin/sh
# Runs a command under a private D-Bus session holding an unlocked gnome-keyring (Secret
# Service), so a test stores passwords without touching the user's own keyring. The
# keyring's files go to XDG_DATA_HOME, which the tests point at their scratch folder.
exec dbus-run-session -- sh -c 'echo -n kadrun-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' sh "$@"
