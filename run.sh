#!/usr/bin/env bash
# Builds the program (release) and opens the book; makes a sample book when none is found.
set -euo pipefail

caller_dir=$PWD
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

# A window needs a display. The program says so itself, as here, but only after the build;
# what it runs without a window (--help, --version, --restore-notes) and a platform or display
# chosen on the command line go on.
needs_display=1
for arg in "$@"; do
    case $arg in
    --) break ;;
    -h | --help | -v | --version | --restore-notes | --restore-notes=* | \
        -platform | --platform | -platform=* | --platform=* | \
        -display | --display | -display=* | --display=*)
        needs_display=0
        ;;
    esac
done
if ((needs_display)) && [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "run.sh: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start the program from a desktop session" >&2
    exit 1
fi

# shellcheck source=scripts/setup.sh
source "$root/scripts/setup.sh"
orv_setup

build=build/release
if [[ ! -f $build/CMakeCache.txt || ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANEL_BUILD_TESTS=OFF
fi
cmake --build "$build"

# Whether the program would find a book of the user's own in a data folder.
user_book_exists() {
    local dir sub
    local -a dirs
    IFS=: read -r -a dirs <<<"${XDG_DATA_HOME:-$HOME/.local/share}:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
    for sub in vardel kelvra/vardel morvisk/vardel pennal/vardel; do
        for dir in "${dirs[@]}"; do
            if [[ -n $dir && -f $dir/$sub/vardel.mdb ]]; then
                return 0
            fi
        done
    done
    return 1
}

if (($# == 0)) && [[ ! -f $build/vardel.mdb ]] && ! user_book_exists; then
    echo "run.sh: no vardel.mdb found; making a sample book at $build/vardel.mdb"
    "$build/tools/makebook" "$build/vardel.mdb"
fi

# The program starts in its own folder, so a book named relative to the caller's folder is
# passed on as an absolute path.
args=()
for arg in "$@"; do
    if [[ $arg != -* && $arg != /* && -e $caller_dir/$arg ]]; then
        arg=$caller_dir/$arg
    fi
    args+=("$arg")
done

cd "$build"
exec ./bramwick "${args[@]}"
