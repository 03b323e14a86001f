#!/bin/sh
# Runs one test function of a test program with its window on a private accessibility bus
# (AT-SPI, the desktop's own), and reads the window there with a checker, as a screen reader
# would: on-accessibility-bus.sh <program> <test function> <checker>. Both must succeed.
# Fails where there is no X display, no accessibility bus or no pyatspi: the run lacks a
# test package.
program=$1
function=$2
checker=$3
if [ -z "$DISPLAY" ]; then
    echo "no X display: the accessibility bus serves X programs"
    exit 1
fi
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "at-spi2-core or python3-pyatspi is not installed"
    exit 1
fi
# Debian's own Python: the one first on the path may lack Debian's modules.
exec dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    KADRUN_ACCESSIBILITY_BUS=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" "$2" &
    program=$!
    /usr/bin/python3 "$3" "$(basename "$1")"
    checked=$?
    # A failed check leaves the window open: the program would wait for its end.
    [ "$checked" -eq 0 ] || kill "$program" 2>/dev/null
    wait "$program"
    ran=$?
    kill "$launcher" 2>/dev/null
    wait "$launcher" 2>/dev/null
    echo "checker: $checked, program: $ran"
    [ "$checked" -eq 0 ] && [ "$ran" -eq 0 ]' sh "$program" "$function" "$checker"
