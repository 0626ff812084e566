#!/usr/bin/env bash
# End-to-end tests: the real verrant.exe under Wine in a 1280x1024 virtual desktop on an Xvfb display of
# its own, worked by the MinGW build's e2e_driver.exe, with its own WINEPREFIX and HOME under build/e2e and
# screenshots in build/e2e-shots. Ends with "N passed, M failed". VERRANT_EXE=path picks another program.
set -u
cd "$(dirname "$0")/../.."
build="$PWD/build/mingw" e2e="$PWD/build/e2e" shots="$PWD/build/e2e-shots"
program="${VERRANT_EXE:-$build/src/verrant.exe}" cli="$build/src/verrant-cli.exe"
driver="$build/tests/e2e/e2e_driver.exe" probe="$build/tests/e2e/e2e_probe.dll"
give_up() { echo "$1"; echo "0 passed, 1 failed"; exit 1; }
for f in "$program" "$driver" "$probe" "$cli"; do [ -f "$f" ] || give_up "no $f: build MinGW first"; done
winpath() { echo "Z:${1//\//\\}"; }

rm -rf "$e2e" "$shots" && mkdir -p "$e2e/home/Desktop" "$shots"
export WINEPREFIX="$e2e/prefix" HOME="$e2e/home" LC_ALL=C.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko to install
cleanup() {
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    kill $(jobs -p) 2>/dev/null  # the screenshot watcher and Xvfb
    wait 2>/dev/null
}
trap cleanup EXIT

# A display number of its own, well above those a desktop session uses; the next one when taken.
for display in $(seq 140 160); do
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp 2>"$e2e/xvfb.log" &
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$display" ] && kill -0 $! 2>/dev/null && break
done
kill -0 $! 2>/dev/null || give_up "Xvfb did not start"
export DISPLAY=":$display"

wine wineboot -i >"$e2e/wineboot.log" 2>&1
# Debian's Wine finds its own fonts (Tahoma, and Marlett for the caption buttons) only here.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d verrant /f >>"$e2e/wineboot.log"
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v verrant /d 1280x1024 /f >>"$e2e/wineboot.log"
# No crash dialog, which would wait forever: a crash ends the program with a backtrace.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$e2e/wineboot.log"
wineserver -k  # the next process starts the virtual desktop the prefix now names
work="$WINEPREFIX/drive_c/verrant-e2e"
mkdir -p "$work/cli" && cp -r examples/demo-tree "$work/demo" && cp -r examples/demo-tree "$work/demo-cli"
# Links for the file promises, made here: Wine makes no symbolic links of its own.
files="$work/files" long="long/$(printf 'a%.0s' $(seq 100))/$(printf 'b%.0s' $(seq 100))/$(printf 'c%.0s' $(seq 100))"
mkdir -p "$files"/{cat,hard,symbolic,real,linked,long-linked,layer,"$long"} && ln -s .. "$files/layer/up"
printf 'kept\n' >"$files/symbolic/target.txt" && ln -s target.txt "$files/symbolic/Doubled_objects.txt"
for real in real "$long"; do printf '[***]\r\n[buildings.House]\r\n[buildings.House]\r\n' >"$files/$real/static.ini"; done
ln -s ../real/static.ini "$files/linked/static.ini" && ln -s "../$long/static.ini" "$files/long-linked/static.ini"
ln -s "$long" "$files/deep"  # a short way to read the long target
# Maps under links: a map folder linked in from outside the maps folder, links back up, a map file linked.
cp -a tests/golden/all-maps-folder-links/tree "$files/maplinks"
# A link at a report's name to a file of that same name in another folder, one for each program; and a
# report folder reached through a link, holding an older report, for each program.
for side in cli app; do
    mkdir -p "$files/same-name/$side" "$files/elsewhere/$side"
    printf 'kept\n' >"$files/elsewhere/$side/Doubled_objects.txt"
    ln -s "../../elsewhere/$side/Doubled_objects.txt" "$files/same-name/$side/Doubled_objects.txt"
done
mkdir -p "$files/same-name/long" && printf 'kept\n' >"$files/$long/Doubled_objects.txt"
ln -s "../../$long/Doubled_objects.txt" "$files/same-name/long/Doubled_objects.txt"
mkdir -p "$files/folder-real" && printf 'older\n' >"$files/folder-real/Doubled_objects.txt"
ln -s folder-real "$files/folder-linked" && ln -s same-name/app "$files/app-desktop"
# Enough entries, mods and folders to keep the mesh search, and with it the Wait window, busy for some
# seconds under Wine (30,000 folders to list), however loaded the machine.
big="$work/mesh-big/mods"
for m in $(seq 0 299); do mkdir -p "$big/Mod$m/3do/Gen/F"{0..99}; done
mkdir -p "$big/std/com/maddox/il2/objects" && awk 'BEGIN { printf "[***]\r\nTitle Generated\r\n"
    for (i = 0; i < 20000; i++) printf "[buildings.House$Gen%d]\r\nMesh 3do/Gen/F%d/m%d.sim\r\n", i, i%100, i
}' >"$big/std/com/maddox/il2/objects/static.ini"

# The driver asks for screenshots by leaving NAME.request files; this takes them.
while sleep 0.1; do
    for request in "$shots"/*.request; do
        [ -e "$request" ] && import -window root "${request%.request}.png" 2>>"$e2e/import.log"
        rm -f "$request"
    done
done &

# Wine processes inherit the driver's output: a file, so no pipe stays open behind them.
timeout 600 wine "$driver" "$(winpath "$program")" "$(winpath "$probe")" "$(winpath "$shots")" \
    "$(winpath "$cli")" "$(winpath "$HOME/Desktop")" >"$e2e/driver.log" 2>"$e2e/driver-stderr.log"
grep -vE '^[0-9]+ passed, [0-9]+ failed' "$e2e/driver.log"
result=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$e2e/driver.log" | tail -n 1)
[ -n "$result" ] || give_up "the driver ended without a result; its errors: $(tail -n 20 "$e2e/driver-stderr.log")"
source tests/e2e/across-systems.sh
echo "$(($(echo "$result" | cut -d' ' -f1) + across_passed)) passed, $(($(echo "$result" | cut -d' ' -f3) + across_failed)) failed"
