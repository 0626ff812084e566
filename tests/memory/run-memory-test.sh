#!/usr/bin/env bash
# Peak memory of verrant-cli: no command may hold a catalogue larger than the limit, its findings or its
# progress lines; a very long line may cost itself once more, no more; mesh values of a thousand parts
# cost by the folders on disk, not by the parts written. Ends with "N passed, M failed".
set -u
cd "$(dirname "$0")/../.."
source tools/script-helpers.sh
ensure_packages time gawk
# VERRANT_CLI=path checks another build.
cli=${VERRANT_CLI:-$(release_cli)} || { echo "0 passed, 1 failed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
limit_kb=$((64 * 1024))
commands="doubled-objects irregular-entries empty-references wrong-sim-references doubled-used-sims renumber denumber
    fmb-list fmb-plus-list check-all"

# 1,600,000 objects in 75 MB: each with a number line, an empty mesh key and an irregular line;
# every fourth name is doubled, so that the doubled check needs more than one window, and the mesh
# checks need thirteen.
objects="$work/mods/std/com/maddox/il2/objects"
mkdir -p "$objects" "$work/reports" "$work/mods/mapmods/maps"
awk 'BEGIN { printf "[***]\r\nTitle Mods\r\n"
             for (i = 0; i < 1600000; i++) printf "(%d)\r\n[buildings.House$Obj%d]\r\nMesh\r\nx %d\r\n", i, i % 1200000, i }' \
    >"$objects/static.ini"
cp "$objects/static.ini" "$work/catalogue"
size_kb=$(($(stat -c %s "$work/catalogue") / 1024))
[ "$size_kb" -gt $((limit_kb * 5 / 4)) ] || { echo "FAIL: the catalogue is too small to tell"; exit 1; }

# Runs a command on a fresh copy of $work/catalogue within limit_kb and, when set, time_limit seconds.
time_limit=""
check() {
    local name=$1 peak seconds; shift
    cp "$work/catalogue" "$objects/static.ini"
    /usr/bin/time -f "%M %e" -o "$work/peak" "$cli" "$@" --catalogue "$objects" --report-dir "$work/reports" \
        >/dev/null 2>"$work/stderr"
    read -r peak seconds < <(tail -n 1 "$work/peak")
    if [ "$peak" -lt "$limit_kb" ] && { [ -z "$time_limit" ] || awk "BEGIN { exit !($seconds < $time_limit) }"; }; then
        passed=$((passed + 1)); echo "PASS: $name: $((peak / 1024)) MB, $seconds s"
    else
        failed=$((failed + 1))
        echo "FAIL: $name: $((peak / 1024)) MB, $seconds s; limit $((limit_kb / 1024)) MB${time_limit:+, $time_limit s}"
    fi
}
for command in $commands; do check "$command" "$command" --progress; done
check "missing-objects --all-maps" missing-objects --all-maps --progress
# Without the progress list check-all shares one read among its checks: still within the limit, and
# with the reports of the checks run in turn.
mv "$work/reports" "$work/reports-in-turn" && mkdir "$work/reports"
check "check-all, one shared read" check-all
for report in Doubled_objects.txt Irregular_entrys.txt Empty_references.txt Missing_3do.txt \
    Doubled_sims_or_meshes.txt; do
    if cmp -s "$work/reports-in-turn/$report" "$work/reports/$report"; then passed=$((passed + 1))
    else failed=$((failed + 1)); echo "FAIL: check-all, one shared read: $report differs"; fi
done

# One line of 60 MB, irregular and holding "$", among ordinary entries: the line's own copy in the
# reader is all it may cost, also at the end of a catalogue without a final line end.
line_kb=$((60 * 1024))
long_line() {
    printf '[***]\r\nTitle Mods\r\n(0)\r\n[buildings.House$A]\r\nMesh 3do/a.sim\r\n'
    head -c $((line_kb * 1024)) /dev/zero | tr '\0' '$'
}
{ long_line; printf '\r\n(1)\r\n[buildings.House$B]\r\nMeshLive 3do/b.sim\r\n'; } >"$work/catalogue"
limit_kb=$((64 * 1024 + line_kb))
for command in $commands; do check "$command, one 60 MB line" "$command"; done
check "missing-objects --all-maps, one 60 MB line" missing-objects --all-maps
long_line >"$work/catalogue"
for command in irregular-entries renumber denumber fmb-list; do
    check "$command, one 60 MB line without a line end" "$command"
done

# One line of 80 MB that a command keeps past the line: a building's name, a mesh value, a group
# title. Kept, and shown in the progress list, it must still be the one copy the reader took; two
# copies would pass the limit.
line_kb=$((80 * 1024))
limit_kb=$((64 * 1024 + line_kb))
filler() { head -c $((line_kb * 1024 - 16)) /dev/zero | tr '\0' "$1"; }
for kind in name mesh title; do
    {
        printf '[***]\r\n'
        case $kind in
        title) printf 'Title '; filler T; printf '\r\n' ;;
        *) printf 'Title Mods\r\n' ;;
        esac
        printf '(0)\r\n[buildings.House$A]\r\nMesh 3do/a.sim\r\n(1)\r\n'
        case $kind in
        name) printf '[buildings.House$'; filler N; printf ']\r\nMesh\r\n' ;;
        mesh) printf '[buildings.House$M]\r\nMesh 3do/'; filler m; printf '.sim\r\n' ;;
        *) printf '[buildings.House$M]\r\nMesh\r\n' ;;
        esac
        printf '(2)\r\n[buildings.House$B]\r\nMeshLive 3do/b.sim\r\n'
    } >"$work/catalogue"
    for command in $commands; do check "$command --progress, a kept $kind of 80 MB" "$command" --progress; done
    check "check-all, a kept $kind of 80 MB" check-all
    check "missing-objects --all-maps --progress, a kept $kind of 80 MB" missing-objects --all-maps --progress
done

# 20 MB of Mesh values of a thousand parts each, every value on its own path from its second part;
# the disk holds the first folders of one of them and a mesh at the top.
mkdir -p "$work/mods/deep/3do/o0/p1/p2" && touch "$work/mods/deep/3do/top.sim"
awk 'BEGIN { printf "[***]\r\nTitle Mods\r\n"
             for (i = 0; i < 4200; i++) {
                 printf "[buildings.House$Deep%d]\r\nMesh 3do/o%d", i, i
                 for (p = 1; p < 1000; p++) printf "/p%d", p
                 printf "/mono.sim\r\nMeshDead 3do/top.sim\r\n"
             } }' >"$work/catalogue"
limit_kb=$((64 * 1024)) time_limit=1
check "wrong-sim-references, values of 1,000 parts" wrong-sim-references

# Findings as data stream: 150,000 doubled objects as JSON and as SARIF hold no more than the text
# run does and 16 MB; against a baseline of the same run, no more than that and the baseline's size.
awk 'BEGIN { printf "[***]\r\nTitle Mods\r\n"
             for (i = 0; i < 300000; i++) printf "[buildings.House$Twice%d]\r\n", i % 150000 }' >"$work/catalogue"
time_limit=""
peak_of() {  # the peak of a run on a fresh copy of $work/catalogue, its output in $work/out
    cp "$work/catalogue" "$objects/static.ini"
    /usr/bin/time -f "%M" -o "$work/peak" "$cli" doubled-objects "$@" --catalogue "$objects" \
        --report-dir "$work/reports" >"$work/out" 2>"$work/stderr"
    tail -n 1 "$work/peak"
}
text_kb=$(peak_of)
limit_kb=$((text_kb + 16 * 1024))
check "doubled-objects --format json, 150,000 findings" doubled-objects --format json
check "doubled-objects --format sarif, 150,000 findings" doubled-objects --format sarif
peak_of --format json >/dev/null && cp "$work/out" "$work/baseline.json"
if [ "$(grep -c '"kind": "doubled-object"' "$work/baseline.json")" != 150000 ]; then
    failed=$((failed + 1)); echo "FAIL: the baseline does not hold the 150,000 findings"
fi
limit_kb=$((text_kb + 16 * 1024 + $(stat -c %s "$work/baseline.json") / 1024))
for format in json sarif; do
    check "doubled-objects --format $format --baseline of the same run" doubled-objects --format "$format" \
        --baseline "$work/baseline.json"
done
# A hostile baseline costs no more than the text run and 16 MB, whatever its size: one nested ten
# million deep, and one with 100 MB of blanks in a value.
limit_kb=$((text_kb + 16 * 1024))
{ yes '{"a":' | head -n 10000000; yes '}' | head -n 10000000; } >"$work/deep.json"
check "doubled-objects --baseline nested 10,000,000 deep" doubled-objects --baseline "$work/deep.json"
{ printf '{"tool": {"name": "verrant-cli"}, "checks": '; head -c 100000000 /dev/zero | tr '\0' ' '; printf '[]}'; } \
    >"$work/blank.json"
check "doubled-objects --baseline with 100 MB of blanks" doubled-objects --baseline "$work/blank.json"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
