# Sourced by the desktop checks: a real X server of their own with the openbox window manager,
# a work folder, and the helpers the checks share. On return DISPLAY names the server, the
# program's settings and runtime folders lie in $work, and QT_QPA_PLATFORM is xcb. Add the pid
# of every process started to pids; they end with the script.

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to thirty seconds for a command to succeed (a loaded machine starts a debug build
# slowly).
wait_for() {
    local i
    for i in $(seq 300); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The X server picks a free display itself and names it on a pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
if ! read -r -t 10 display <"$work/display"; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=:$display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
if ! wait_for xprop -root -notype _NET_SUPPORTING_WM_CHECK; then
    echo "FAIL: openbox did not start"
    exit 1
fi

# openbox names itself on the root window a moment before it manages new windows; a window
# mapped in that moment is never shown.
sleep 1

# The tests run the other programs offscreen; this one needs the X server.
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The id of the program's visible window whose title starts with the given text
# ($program_pid: the program).
window_named() {
    local id
    id=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1" 2>/dev/null | head -1)
    [[ -n $id ]] && printf '0x%x\n' "$id"
}
active_window() {
    xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | sed 's/^0x0*/0x/'
}
is_active() {
    [[ $(active_window) == "$1" ]]
}
