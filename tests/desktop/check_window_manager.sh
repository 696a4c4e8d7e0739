#!/usr/bin/env bash
# Runs the program under a real X server with the openbox window manager and reads back what the
# window manager was told and did: the main window's frame on the screen, the hints of a fixed
# dialog and of a dialog without control box, and a dialog that comes back to the front when the
# reader clicks the main window, and the note search in its corner.
#
# usage: check_window_manager.sh <bramwick> <makebook>
# Exits 77 (skipped) when Xvfb, openbox, xprop, xwininfo or xdotool is missing.
set -uo pipefail

program=$1
makebook=$2

for tool in Xvfb openbox xprop xwininfo xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done

# shellcheck source=tests/desktop/openbox_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/openbox_session.sh"
"$makebook" --sections 200 "$work/vardel.mdb" || exit 1
"$program" "$work/vardel.mdb" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

frame_extents() { # left right top bottom
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ','
}
client_place() { # x y width height of the inner area on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}
outer_place() { # x y width height of the frame
    local l r t b x y w h
    read -r l r t b < <(frame_extents "$1")
    read -r x y w h < <(client_place "$1")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
motif_functions() {
    xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | cut -d, -f2 | tr -d ' '
}
has_state() {
    xprop -id "$1" _NET_WM_STATE | grep -q "$2"
}
framed() {
    [[ -n $(frame_extents "$1") ]]
}
placed_at() {
    [[ $(outer_place "$1") == "$2" ]]
}

if ! wait_for window_named Orvanel; then
    echo "FAIL: the main window did not appear"
    xdotool search --all --pid "$program_pid" --name "" | while read -r w; do
        xprop -id "$w" WM_NAME _NET_WM_STATE WM_STATE; xwininfo -id "$w" | grep "Map State"
    done
    cat "$work/program.log"
    exit 1
fi
main=$(window_named Orvanel)
wait_for framed "$main"

# 98% by 95% of the screen, frame and title bar included, from the top left corner.
if ! wait_for placed_at "$main" "0 0 1254 973"; then
    fail "main window frame at $(outer_place "$main"), not 0 0 1254 973"
fi
has_state "$main" _NET_WM_STATE_SKIP_TASKBAR && fail "the main window is kept out of the task bar"

# The go-to-page dialog: fixed, no minimise or maximise, not in the task bar, centred.
xdotool windowactivate --sync "$main" key F5
if wait_for window_named "Go to page"; then
    goto=$(window_named "Go to page")
    wait_for framed "$goto"
    functions=$(motif_functions "$goto")
    ((functions & 0x8)) && fail "the go-to-page dialog offers minimise ($functions)"
    ((functions & 0x10)) && fail "the go-to-page dialog offers maximise ($functions)"
    has_state "$goto" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "the go-to-page dialog is listed in the task bar"
    xprop -id "$goto" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE &&
        fail "the window manager lets the go-to-page dialog be maximised"
    read -r x y w h < <(outer_place "$goto")
    if ((x + w / 2 < 639 || x + w / 2 > 641 || y + h / 2 < 511 || y + h / 2 > 513)); then
        fail "the go-to-page dialog's frame is not centred: $x $y $w $h"
    fi

    # Clicking the main window brings the dialog back in front, active.
    read -r mx my mw mh < <(client_place "$main")
    xdotool mousemove $((mx + mw / 2)) $((my + mh / 3)) click 1
    sleep 0.5
    wait_for is_active "$goto" || fail "the go-to-page dialog did not come back ($(active_window))"
    xdotool windowactivate --sync "$goto" key Escape
else
    fail "the go-to-page dialog did not open"
fi

# The query dialog has no control box.
xdotool windowactivate --sync "$main" key alt+q
if wait_for window_named "Query to view"; then
    query=$(window_named "Query to view")
    functions=$(motif_functions "$query")
    ((functions & 0x20)) && fail "the query dialog offers a close box ($functions)"
    has_state "$query" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "the query dialog is listed in the task bar"
else
    fail "the query dialog did not open"
fi

# The note search keeps to the top right corner, frame included, and has no close box.
xdotool key Escape
xdotool windowactivate --sync "$main" key ctrl+y
if wait_for window_named "Search Notes"; then
    search=$(window_named "Search Notes")
    wait_for framed "$search"
    sleep 0.3
    read -r x y w h < <(outer_place "$search")
    ((x + w == 1280 && y == 0)) || fail "the note search's frame is at $x $y $w $h, not top right"
    functions=$(motif_functions "$search")
    ((functions & 0x20)) && fail "the note search offers a close box ($functions)"
    has_state "$search" _NET_WM_STATE_SKIP_TASKBAR || fail "the note search is listed in the task bar"
else
    fail "the note search did not open"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all window manager checks passed"
