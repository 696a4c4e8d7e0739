#!/usr/bin/env bash
# Runs the program under a real X server with the openbox window manager and a screen reader's
# view of it (AT-SPI): the main window's page text and note pane are found by their names, and
# a note found by Enter in the note search leaves the main window active with the note pane in
# the focus, round after round; every window, opened by its keys, is heard with each control the
# keyboard reaches named by what it does (not blank, not by its value); keys typed on the feast
# wizard's later steps leave the community name of step 1 as it was.
#
# usage: check_keyboard.sh <bramwick> <makebook> [rounds]
# Exits 77 (skipped) when Xvfb, openbox, xprop, xdotool, dbus-run-session or the AT-SPI reader
# (python3-pyatspi) is missing.
set -uo pipefail

program=$1
makebook=$2
rounds=${3:-15}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
reader=(/usr/bin/python3 "$here/read_accessible.py")

for tool in Xvfb openbox xprop xdotool dbus-run-session /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed"
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "SKIPPED: python3-pyatspi is not installed"
    exit 77
fi
# The accessibility bus is found through a session bus of the test's own.
if [[ -z ${ORV_KEYBOARD_SESSION:-} ]]; then
    ORV_KEYBOARD_SESSION=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

# shellcheck source=tests/desktop/openbox_session.sh
source "$here/openbox_session.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$makebook" --sections 200 "$work/vardel.mdb" || exit 1
# Notes to find: the search looks for a word that only these notes hold.
/usr/bin/python3 - "$work/vardel.mdb" <<'PY' || exit 1
import sqlite3, sys
book = sqlite3.connect(sys.argv[1])
book.execute("UPDATE tblMain SET note = 'a lantern by the door' WHERE ID IN (30, 90, 150)")
book.commit()
PY
"$program" "$work/vardel.mdb" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

focused() {
    "${reader[@]}" "$program_pid" focused
}
focus_is() {
    [[ $(focused) == "$1" ]]
}

if ! wait_for window_named Orvanel; then
    echo "FAIL: the main window did not appear"
    cat "$work/program.log"
    exit 1
fi
main=$(window_named Orvanel)
wait_for is_active "$main"

# The screen reader tells the two boxes of the reading area apart by their names.
if wait_for "${reader[@]}" "$program_pid" names; then
    "${reader[@]}" "$program_pid" names >"$work/names"
    for name in "Page text" "Your note for the section shown"; do
        grep -qxF "text	$name" "$work/names" || fail "no text box named \"$name\" for the screen reader"
    done
else
    fail "the program is not on the accessibility bus"
fi

# The note search: Enter finds the note, and the reader's next keys go to the note pane.
xdotool windowactivate --sync "$main" key ctrl+y
if wait_for window_named "Search Notes"; then
    search=$(window_named "Search Notes")
    wait_for is_active "$search"
    xdotool type --delay 20 lantern
    for round in $(seq "$rounds"); do
        # As the reader goes on: Enter, read the note, Ctrl+Y for the search again.
        if ((round > 1)); then
            xdotool key ctrl+y
            wait_for is_active "$search" || fail "round $round: Ctrl+Y did not bring the search back"
        fi
        xdotool key Return
        if ! wait_for is_active "$main"; then
            fail "round $round: the note search stayed active ($(active_window), main $main)"
            xdotool windowactivate --sync "$main"
            continue
        fi
        wait_for focus_is "text	Your note for the section shown" ||
            fail "round $round: the focus is on \"$(focused)\", not on the note pane"
    done
else
    fail "the note search did not open"
fi

# Every window as a screen reader hears it: opened by its keys from the main window, read, and
# closed by Esc (or the window manager's Alt+F4); a window whose first keys have a place of their
# own opens with the focus there.
not_main() {
    local active
    active=$(active_window)
    [[ -n $active && $active != "$main" && $active != 0x0 ]]
}
heard_named() {
    local what=$1 out
    if ! kill -0 "$program_pid" 2>/dev/null; then
        fail "$what: the program ended"
        tail -20 "$work/program.log"
    elif ! out=$("${reader[@]}" "$program_pid" unnamed 2>&1); then
        fail "$what: controls heard without a name of their own:${out:+
$out}"
    fi
}
xdotool key ctrl+y
wait_for is_active "$search" && xdotool key Escape
xdotool windowactivate --sync "$main"
wait_for is_active "$main"
heard_named "the main window"
while IFS=$'\t' read -r what keys first; do
    xdotool windowactivate --sync "$main"
    wait_for is_active "$main" || fail "$what: the main window did not come back"
    # shellcheck disable=SC2086 # the keys are words of their own
    xdotool key $keys
    if ! wait_for not_main; then
        fail "$what: no window opened by $keys"
        continue
    fi
    sleep 0.5
    if [[ -n $first ]]; then
        wait_for focus_is "$first" || fail "$what opened with the focus on \"$(focused)\", not on \"$first\""
    fi
    heard_named "$what"
    xdotool key Escape
    wait_for is_active "$main" || { xdotool key alt+F4; wait_for is_active "$main"; }
done <<'WINDOWS'
the note search	ctrl+y
the headers index	ctrl+h
the bookmark to add	ctrl+a
the temporary window	ctrl+n
the options	ctrl+o
Goto Page	F5
the query	alt+q	text	Text 1 to search for
the bookmarks	alt+b e
the about box	alt+v Right Right Right a
the manual	F1
WINDOWS

# The feast wizard by the keyboard alone: a name typed on step 1, keys typed on steps 2 and 3,
# then back to step 1 by Tab and Space. The name is what was typed on step 1.
xdotool windowactivate --sync "$main" key alt+t Up Return
if wait_for window_named "19-Day Feast"; then
    wizard=$(window_named "19-Day Feast")
    wait_for is_active "$wizard"
    wait_for focus_is "text	Community Name" || fail "the wizard opened with the focus on \"$(focused)\""
    name="The Local Spiritual Assembly of the Sarethis of Tern"
    xdotool type --delay 20 Tern
    xdotool key alt+n
    sleep 0.5
    xdotool type --delay 20 p
    xdotool key alt+p Up Down alt+n
    sleep 0.5
    xdotool type --delay 20 p
    xdotool key alt+p Up Tab space
    sleep 0.5
    xdotool key Tab space
    wait_for focus_is "text	Community Name" ||
        fail "back on step 1, the focus is on \"$(focused)\", not on the community name"
    typed=$("${reader[@]}" "$program_pid" text "Community Name" 2>&1)
    [[ $typed == "$name" ]] || fail "the community name reads \"$typed\", not \"$name\""
else
    fail "the feast wizard did not open"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all keyboard checks passed"
