# Sourced by the scripts that run the Windows programs under Wine (scripts/test-windows,
# scripts/test-windows-installer, scripts/screenshot-windows).

windows_build=build/windows-mingw

# The libraries' folder (scripts/windows-deps, which builds it when missing), exported for the
# windows-mingw preset.
windows_deps() {
    ZOFTP_WINDOWS_DEPS=$(scripts/windows-deps | tail -n 1)
    export ZOFTP_WINDOWS_DEPS
}

# Configures and builds the windows-mingw preset, niced, on two cores, with ccache when there.
build_windows() {
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    nice -n 10 cmake --preset windows-mingw "${launcher[@]}" >/dev/null
    nice -n 10 cmake --build --preset windows-mingw --parallel 2
}

# A Wine prefix of our own at $1, with a home of its own at $2 (Wine links the prefix's
# Documents folder to $HOME: no user's real Documents folder is ever reached), made when missing.
# Without $3 = x11 it draws no windows (the graphics driver "null"): tests use Qt's offscreen
# platform.
use_wine_prefix() {
    export WINEPREFIX=$1 HOME=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$HOME"
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        echo "Making the Wine prefix $WINEPREFIX"
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
    if [[ ${3:-} != x11 ]]; then
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    fi
}

# Makes the prefix draw as Windows does: Wine's own window frames with their title bars (the
# windows are not handed to an X window manager, and Xvfb has none) and Wine's own fonts (Tahoma
# for the dialogs, Marlett for the caption buttons; Debian's fonts-wine), which the prefix's
# Fonts folder must hold to be used.
use_windows_look() {
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Installs the installer $1 silently into the prefix (its default folder, C:\Program Files\Zo FTP
# Client) and waits, bounded, until it has ended.
install_silently() {
    timeout 300 wine "$1" /S && timeout 120 wineserver --wait
}

# Starts Xvfb with a screen of $1 (e.g. 1024x768) on a display number that it finds free itself
# (-displayfd: other X servers of this machine are left alone) and waits, bounded, until it takes
# connections; sets DISPLAY and xvfb_pid. The caller ends it with stop_xvfb.
start_xvfb() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 150); do
        [[ -s $number_file ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    DISPLAY=:$(cat "$number_file")
    rm -f "$number_file"
    [[ $DISPLAY != : ]] || { echo "Xvfb did not start." >&2; return 1; }
    export DISPLAY
}

stop_xvfb() {
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
}

# Ends every program of our prefix and its wineserver (only ours: WINEPREFIX names it).
stop_wine_prefix() {
    [[ -n ${WINEPREFIX:-} ]] && wineserver --kill 2>/dev/null || true
}

# WINEPATH for the programs of the build folder: the libraries and the MinGW runtime, as
# Windows paths on drive Z:.
build_wine_path() {
    local dirs=("$ZOFTP_WINDOWS_DEPS/bin") dll path
    for dll in libstdc++-6.dll libwinpthread-1.dll; do
        path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
        dirs+=("$(dirname "$(realpath "$path")")")
    done
    local IFS=';'
    echo "${dirs[*]/#/Z:}"
}
