#!/usr/bin/env bash
# Sourced by run.sh and test.sh: makes sure the Debian packages the build and the tests need are
# installed. Prints nothing when they all are.

orv_required_packages=(
    cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite libsqlite3-dev pkg-config mdbtools-dev
    libxcb1-dev fonts-liberation fonts-dejavu-core libbenchmark-dev
    poppler-utils xvfb xauth hyperfine time openbox weston qt6-wayland xdotool x11-utils
    python3 at-spi2-core python3-pyatspi dbus
)

# Prints the required packages that are not installed, one a line.
orv_missing_packages() {
    local pkg status
    for pkg in "${orv_required_packages[@]}"; do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        # "install ok installed" or "hold ok installed"; a removed package keeps "config-files".
        if [[ $status != *" installed" ]]; then
            printf '%s\n' "$pkg"
        fi
    done
}

# True when apt has package lists to install from (a fresh container often has none).
orv_have_package_lists() {
    compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

orv_as_root=()
orv_apt() {
    "${orv_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

orv_setup() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "setup: dpkg-query not found (not Debian?); make sure these are installed:" \
            "${orv_required_packages[*]}" >&2
        return 0
    fi

    local -a missing
    mapfile -t missing < <(orv_missing_packages)
    if ((${#missing[@]} == 0)); then
        return 0
    fi

    orv_as_root=()
    if ((EUID != 0)); then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            orv_as_root=(sudo -n)
        elif command -v sudo >/dev/null 2>&1 && [[ -t 0 ]]; then
            # Not cached: sudo asks for the password on the terminal.
            orv_as_root=(sudo)
        else
            echo "setup: these Debian packages are missing: ${missing[*]}" >&2
            echo "setup: as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
            return 1
        fi
    fi

    echo "setup: installing missing Debian packages: ${missing[*]}"
    local log ok=1
    log=$(mktemp)
    if ! orv_have_package_lists; then
        orv_apt update -qq >"$log" 2>&1 || ok=0
    fi
    if ((ok)) && ! orv_apt install -y -q --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
        ok=0
        # Stale package lists: refresh them once and try again.
        if grep -qE 'Unable to locate package|has no installation candidate|Failed to fetch' "$log"; then
            orv_apt update -qq >"$log" 2>&1 &&
                orv_apt install -y -q --no-install-recommends "${missing[@]}" >"$log" 2>&1 &&
                ok=1
        fi
    fi
    if ((!ok)); then
        cat "$log" >&2
        rm -f "$log"
        echo "setup: could not install: ${missing[*]}" >&2
        return 1
    fi
    rm -f "$log"

    mapfile -t missing < <(orv_missing_packages)
    if ((${#missing[@]} != 0)); then
        echo "setup: still missing after apt-get install: ${missing[*]}" >&2
        return 1
    fi
}
