#!/bin/bash
# Runs a command on an X display of its own, for tests of what every program on a display shares: the real pointer,
# the screen, the clipboard. Other programs on a shared display would disturb them. The server picks a free display
# number itself, so several runs can start at once.
set -u
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 30 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
    echo "own-display.sh: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$number" GTK_OVERLAY_SCROLLING=0 "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
