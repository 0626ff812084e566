#!/usr/bin/env bash
# The downloads of tools/package.sh. The zip holds the two programs, README.txt (CR LF), a
# self-contained user-guide.html that shows every text the guide quotes, and the demo tree only;
# under Wine verrant-cli.exe --version prints the version, README.txt's demo command gives the
# build's summary and reports, and verrant.exe opens its main window (own prefix and Xvfb display
# under build/package-test). The Linux
# tarball's verrant-cli needs no library, is stripped, and writes the reports of the build's own
# verrant-cli; its manual page holds every entry of --help. The .deb depends on nothing, and as root
# installs, runs, finds its manual page and removes again. Ends with "N passed, M failed".
set -u
cd "$(dirname "$0")/../.."
source tools/script-helpers.sh
ensure_packages binutils man-db python3
work="$PWD/build/package-test"
passed=0 failed=0
check() { if [ "$1" = 0 ]; then passed=$((passed + 1)); echo "PASS: $2"; else failed=$((failed + 1)); echo "FAIL: $2"; fi; }
rm -rf "$work" && mkdir -p "$work/home"
packages=$(bash tools/package.sh) || { echo "FAIL: tools/package.sh"; echo "0 passed, 1 failed"; exit 1; }
zip=$(echo "$packages" | grep '\.zip$')
version=$(basename "$zip" | sed -E 's/^verrant-(.*)-win64\.zip$/\1/')

unzip -q "$zip" -d "$work/unpacked"
programs=$(unzip -Z1 "$zip" | grep -v '^demo-tree/' | sort | tr '\n' ' ')
[ "$programs" = "README.txt user-guide.html verrant-cli.exe verrant.exe " ] &&
    diff -r examples/demo-tree "$work/unpacked/demo-tree" >/dev/null
check $? "the zip holds verrant.exe, verrant-cli.exe, README.txt, user-guide.html and demo-tree, as examples/demo-tree, only"
readme="$work/unpacked/README.txt"
[ -s "$readme" ] && ! grep -q $'[^\r]$' "$readme" && ! grep -q $'^$' "$readme"
check $? "README.txt ends every line with CR LF"
guide="$work/unpacked/user-guide.html"
pictures=$(grep -c '!\[' docs/user-guide.md)
[ "$(grep -o '<img src="data:image/png;base64,' "$guide" | wc -l)" = "$pictures" ] &&
    ! grep -qE '<img src="[^d]|<(link|script)[^>]* (href|src)="[^d#]' "$guide"
check $? "user-guide.html holds all $pictures pictures of the guide and needs no other file"
# What the guide quotes, as a reader of docs/user-guide.md takes it (code spans, bold titles and menu
# items, texts in double quotes, a message's text after its title, paths with backslashes; "\\" is
# one backslash outside code), must show in the page word for word.
quoted=$(python3 - docs/user-guide.md "$guide" <<'EOF'
import html, re, sys
guide, page = (open(path, encoding="utf-8").read() for path in sys.argv[1:])
flat = lambda text: " ".join(text.split())
parts = re.split(r"`([^`]+)`", re.sub(r"^```.*?^```", "", guide, flags=re.S | re.M))
prose = [part.replace("\\\\", "\\") for part in parts[::2]]
read = "".join(part if i % 2 else prose[i // 2] for i, part in enumerate(parts))
texts = parts[1::2] + re.findall(r"\*\*(.+?)\*\*", flat(read)) + re.findall(r'"([^"]+)"', flat(read))
texts += re.findall(r"\*\* — ([^\"|\n]+?)\s*(?:\||$)", read, re.M)
texts += re.findall(r"[\w.:]*\\[\w.:\\]*", " ".join(prose))
shown = flat(html.unescape(re.sub(r"<[^>]*>", "", page)))
texts = {flat(text) for text in texts}
print(len(texts), *sorted(f"[{text}]" for text in texts if text not in shown))
EOF
)
read -r count unshown <<<"$quoted"
[ "$count" -gt 100 ] && [ -z "$unshown" ]
check $? "user-guide.html shows the $count texts the guide quotes as they stand${unshown:+; not shown: $unshown}"

# The Linux tarball: one folder, the program runs from it with an empty environment.
tarball=$(echo "$packages" | grep '\.tar\.gz$')
folder=$(basename "$tarball" .tar.gz)
[ "$folder" = "verrant-cli-$version-linux-$(uname -m)" ] &&
    [ "$(tar -tzf "$tarball" | sort | tr '\n' ' ')" = "$folder/ $folder/README $folder/verrant-cli $folder/verrant-cli.1 " ]
check $? "$folder.tar.gz holds $folder/ with verrant-cli, verrant-cli.1 and README only"
mkdir -p "$work/linux" && tar -xzf "$tarball" -C "$work/linux"
cli="$work/linux/$folder/verrant-cli"
printed=$(env -i "$cli" --version)
[ "$printed" = "verrant-cli $version" ]
check $? "the tarball's verrant-cli --version prints \"verrant-cli $version\" (printed \"$printed\")"
# Static: no interpreter and no library named; readelf's own words go into the line.
headers=$(readelf -lW "$cli") && dynamic=$(readelf -d "$cli") && sections=$(readelf -SW "$cli") &&
    echo "$headers" | grep -q ' LOAD ' && ! echo "$headers" | grep -q INTERP && ! echo "$dynamic" | grep -q NEEDED
check $? "the tarball's verrant-cli needs no library: no INTERP header; readelf -d: $(echo "$dynamic" |
    grep -oE 'There is no dynamic section in this file|NEEDED.*' | tr -s ' ' | paste -sd ' ')"
[ -n "$sections" ] && ! echo "$sections" | grep -q '\.symtab'
check $? "the tarball's verrant-cli is stripped ($(stat -c %s "$cli") bytes)"

# check-all on the demo tree, from a folder of its own: the reports, summary and exit status of
# the build's verrant-cli.
build_cli=$(release_cli)
for run in tarball build; do
    mkdir -p "$work/linux/$run/reports" && cp -r examples/demo-tree "$work/linux/$run/demo-tree"
done
(cd "$work/linux/tarball" && env -i "$cli" check-all --tree demo-tree --report-dir reports >stdout 2>/dev/null; echo $? >status)
(cd "$work/linux/build" && "$build_cli" check-all --tree demo-tree --report-dir reports >stdout 2>/dev/null; echo $? >status)
[ "$(ls "$work/linux/build/reports" | wc -l)" -gt 0 ] && diff -r "$work/linux/build" "$work/linux/tarball" >"$work/linux/diff"
check $? "the tarball's verrant-cli check-all on the demo tree: reports, summary and exit status $(cat "$work/linux/tarball/status") as the build's"

# The manual page: every entry of --help (option or command) is an entry of the page.
page=$(MANWIDTH=200 man -l "$work/linux/$folder/verrant-cli.1" 2>&1)
entries=$("$cli" --help | sed -n 's/^  \([^ ][^ ]*\( [^ ][^ ]*\)*\)  .*/\1/p')
missing=$(echo "$entries" | while read -r entry; do echo "$page" | grep -qxF "       $entry" || echo "$entry"; done)
[ "$(echo "$entries" | wc -l)" -gt 10 ] && [ -z "$missing" ] && lexgrog "$work/linux/$folder/verrant-cli.1" >/dev/null
check $? "verrant-cli.1 is a manual page with all $(echo "$entries" | wc -l) entries of --help${missing:+ (missing: $(echo $missing))}"

# The .deb: the program's version, and nothing it depends on.
deb=$(echo "$packages" | grep '\.deb$')
fields=$(dpkg-deb -f "$deb" Package Version Architecture Depends Pre-Depends | tr '\n' ' ')
[ "$(basename "$deb")" = "verrant-cli_${version}_$(dpkg --print-architecture).deb" ] &&
    [ "$fields" = "Package: verrant-cli Version: $version Architecture: $(dpkg --print-architecture) " ]
check $? "$(basename "$deb") depends on nothing ($fields)"
# Installed and removed only where neither the package nor its files are there before.
there=$(dpkg -s verrant-cli 2>/dev/null | grep '^Status'; ls -d /usr/bin/verrant-cli /usr/share/man/man1/verrant-cli.1.gz /usr/share/doc/verrant-cli 2>/dev/null)
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installing the .deb needs root"
elif [ -n "$there" ]; then
    echo "SKIP: installing the .deb: verrant-cli is on this machine already, left as it is: $(echo $there)"
else
    dpkg -i "$deb" >"$work/dpkg.log" 2>&1
    check $? "dpkg -i $(basename "$deb")"
    printed=$(/usr/bin/verrant-cli --version 2>&1)
    [ "$printed" = "verrant-cli $version" ]
    check $? "installed, verrant-cli --version prints \"verrant-cli $version\" (printed \"$printed\")"
    found=$(env -u MANPATH man -w verrant-cli 2>&1)
    [ "$found" = /usr/share/man/man1/verrant-cli.1.gz ]
    check $? "man -w verrant-cli finds its manual page (\"$found\")"
    dpkg -r verrant-cli >>"$work/dpkg.log" 2>&1 && ! dpkg -s verrant-cli >/dev/null 2>&1 &&
        [ -z "$(ls -d /usr/bin/verrant-cli /usr/share/man/man1/verrant-cli.1.gz /usr/share/doc/verrant-cli 2>/dev/null)" ]
    check $? "dpkg -r verrant-cli leaves no package, program, manual page or doc folder"
fi

export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
cleanup() { [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; wait; }
trap cleanup EXIT
for display in $(seq 170 190); do
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$display" ] && break
done
export DISPLAY=":$display"
wine wineboot -i >"$work/wineboot.log" 2>&1

printed=$(cd "$work/unpacked" && wine verrant-cli.exe --version 2>"$work/cli.log" | tr -d '\r')
[ "$printed" = "verrant-cli $version" ]
check $? "verrant-cli.exe --version prints \"verrant-cli $version\" (printed \"$printed\")"
# The demo command README.txt gives, where the zip was unpacked: the summary and reports of the
# build's verrant-cli on the demo tree.
demo=$(sed -n 's/^ *\(verrant-cli\.exe .*demo-tree.*\)\r$/\1/p' "$readme" | head -n 1)
(cd "$work/unpacked" && wine $demo 2>/dev/null | tr -d '\r' >"$work/demo-stdout")
[ -n "$demo" ] && diff -q "$work/linux/build/stdout" "$work/demo-stdout" >/dev/null &&
    (cd "$work/linux/build/reports" && for report in *; do cmp -s "$report" "$work/unpacked/$report" || exit 1; done)
check $? "README.txt's \"$demo\", run in the unpacked zip, gives the summary and reports of the build's verrant-cli"

# A settings file names a catalogue, so the program starts without asking; no window manager, so
# each top-level window is an X window named by its title.
catalogue="$work/tree/mods/std/com/maddox/il2/objects"
mkdir -p "$catalogue" && printf '[buildings.House$Kiosk]\r\n' >"$catalogue/static.ini"
printf '%s' "Z:${catalogue//\//\\}\\" >"$work/unpacked/verrant.ini"
(cd "$work/unpacked" && wine verrant.exe >"$work/program.log" 2>&1 &)
shown=1
for _ in $(seq 60); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"Verrant V.$version\"" && { shown=0; break; }
    sleep 0.5
done
check $shown "verrant.exe starts and shows its main window \"Verrant V.$version\""

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
