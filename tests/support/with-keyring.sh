#!/bin/sh
# Runs a command under a private D-Bus session holding an unlocked gnome-keyring (Secret
# Service), so a test stores passwords without touching the user's own keyring. The
# keyring's files go to XDG_DATA_HOME, which the tests point at their scratch folder.
# The keyring daemon runs in the background: it is stopped when the command ends.
exec dbus-run-session -- sh -c '
  echo -n kadrun-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  keyring=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null |
    awk "/uint32/ { print \$2 }")
  "$@"
  status=$?
  [ -n "$keyring" ] && kill "$keyring" 2>/dev/null
  exit $status' sh "$@"
