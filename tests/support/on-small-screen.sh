#!/bin/bash
# Runs a command in an X server of its own, whose one screen has the given size, with Qt
# drawing fonts at the given DPI: on-small-screen.sh 1024x600 144 command args...
set -euo pipefail
size=$1 dpi=$2
shift 2
folder=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
# The server writes its display number once it accepts connections: no race for a number.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
for _ in $(seq 100); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$folder/log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$folder/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$(head -n1 "$folder/display")" QT_QPA_PLATFORM=xcb QT_FONT_DPI="$dpi" "$@"
