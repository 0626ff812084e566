#!/usr/bin/env bash
# Runs Verrant on the demo tree. With a display (DISPLAY set): builds verrant.exe and runs it under
# Wine in a virtual desktop, started in build/demo-run whose settings file names the demo tree's
# catalogue. Without one: each command of verrant-cli once, with what it printed and the first lines
# of each report it wrote; the reports stay in build/demo-reports.
# Installs missing Debian packages first when run as root.
set -u
cd "$(dirname "$0")/.."
top=$(pwd)
source tools/script-helpers.sh
packages=(cmake make g++ nlohmann-json3-dev)
[ -n "${DISPLAY:-}" ] && packages+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 fonts-wine)
ensure_packages "${packages[@]}"
# A fresh copy each time: renumbering rewrites the catalogue it is given.
rm -rf "$top/build/demo-tree" && mkdir -p "$top/build" && cp -r "$top/examples/demo-tree" "$top/build/demo-tree"
catalogue="$top/build/demo-tree/mods/std/com/maddox/il2/objects"

if [ -n "${DISPLAY:-}" ]; then
    cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null &&
        cmake --build build/mingw -j"$(nproc)" --target verrant >/dev/null || exit 2
    export WINEPREFIX="$top/build/wine-program" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Preparing the Wine prefix $WINEPREFIX ..."
        wine wineboot -i >/dev/null 2>&1
        # Debian's Wine finds its own fonts (Tahoma, and Marlett for the caption buttons) only here.
        cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
    fi
    # The settings file: the catalogue folder's path, ending in "\", with no line end.
    mkdir -p build/demo-run
    printf '%s' "Z:${catalogue//\//\\}\\" >build/demo-run/verrant.ini
    cd build/demo-run && exec wine explorer /desktop=verrant,1280x1024 "$top/build/mingw/src/verrant.exe"
fi

cli=$(release_cli) || exit 2
# From build/, so that each command line below can be typed there as it is shown.
cd "$top/build" && rm -rf demo-reports
cli=$(realpath --relative-to=. "$cli")
echo "No display: each verrant-cli command once, on a copy of the demo tree (build/demo-tree), from"
echo "the folder build/. With a display, this script opens verrant.exe under Wine instead."
# The commands are the lines of --help's "commands:" block, which ends at the first line that is not
# indented: two blanks, the command (with the option that picks it: "missing-objects --all-maps"),
# blanks, what it does.
commands=$("$cli" --help | sed -n '/^commands:$/,/^[^ ]/s/^  \([a-z][a-z+-]*\( --[a-z-]*\)\{0,1\}\)  *\(.*\)/\1\t\3/p')
[ -n "$commands" ] || { echo "run-program: verrant-cli --help lists no commands" >&2; exit 2; }
declare -A shown  # reports whose first lines were shown: check-all writes them again
while IFS=$'\t' read -r command what; do
    reports="demo-reports/${command// --/-}"
    arguments=($command --tree demo-tree --report-dir "$reports")
    [[ $what == *"--map FILE"* ]] && arguments+=(--map demo-tree/mods/mapmods/maps/Coast/actors.static)
    mkdir -p "$reports"
    printf '\n== %s: %s\n$ %s\n' "$command" "$what" "$cli ${arguments[*]}"
    "$cli" "${arguments[@]}" </dev/null 2>&1 | sed 's/^/  /'
    status=${PIPESTATUS[0]}
    case $status in 0) meaning="nothing found, or done" ;; 1) meaning=findings ;; *) meaning="could not run" ;; esac
    echo "  exit status $status: $meaning"
    for report in "$reports"/*; do
        [ -f "$report" ] && [ -z "${shown[${report##*/}]:-}" ] || continue
        shown[${report##*/}]=1
        lines=$(wc -l <"$report")
        echo "  ${report##*/}:"
        head -n 10 "$report" | tr -d '\r' | sed 's/^/  | /'
        [ "$lines" -gt 10 ] && echo "  | ... ($lines lines in all)"
    done
    rmdir --ignore-fail-on-non-empty "$reports"
done <<<"$commands"
echo
echo "The reports are in build/demo-reports, a folder for each command."
