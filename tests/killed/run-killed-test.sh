#!/usr/bin/env bash
# Stops verrant-cli by SIGTERM (what timeout and CI send) and SIGKILL while it writes a report or a list:
# a stop leaves no report or the whole one, never a cut one, and the next run clears what is left and
# writes it whole. Each stop comes once the run has written a share of the report's bytes, and counts
# only when it landed mid-write: the run still there, held still, with part of the bytes on the disk
# (under any name starting with the report's), and ended by the signal.
# Usage: bash tests/killed/run-killed-test.sh CLI
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/catalogue" "$work/out"
# Each object has one irregular line and a list entry: about half a second of writing under the
# sanitizers, so that a poll that lags a little still stops the run mid-write.
awk 'BEGIN { for (i = 0; i < 100000; i++) {
        if (i % 100 == 0) printf "[***]\r\nTitle Group %d\r\n", i
        printf "[buildings.House$Object%d]\r\nColour red %d\r\n", i, i } }' >"$work/catalogue/static.ini"

stops=0 failures=0
run() { "$@" --catalogue "$work/catalogue" --report-dir "$work/out" >/dev/null 2>"$work/stderr"; }
# Bytes of the files in the report folder whose names start with the report's.
written() {
    local sizes
    sizes=$(stat -c %s -- "$work/out/$report"* 2>/dev/null) || true
    echo $((0 ${sizes:+$(printf '+%s' $sizes)}))
}

# The run's state and the bytes it has written, read without a fork, so that the poll keeps up.
look() {
    local key value
    read -r _ _ state _ <"/proc/$pid/stat" 2>/dev/null || state=gone
    while read -r key value; do [ "$key" = wchar: ] && wrote=$value; done <"/proc/$pid/io" 2>/dev/null
}

# What a stop left, then what the next run leaves; one failure per stop, told with every problem.
check() {
    local how=$1 problems=$2 status left
    stops=$((stops + 1))
    if [ -e "$work/out/$report" ] && ! cmp -s "$work/out/$report" "$work/whole"; then
        problems="$problems$report cut at $(stat -c %s "$work/out/$report") of $size bytes; "
    fi
    run "$cli" "$command"
    status=$?
    [ "$status" = "$whole_status" ] && [ ! -s "$work/stderr" ] ||
        problems="${problems}the next run ended with $status: $(cat "$work/stderr"); "
    cmp -s "$work/out/$report" "$work/whole" || problems="${problems}the next run's $report is not whole; "
    left=$(ls -A "$work/out")
    [ "$left" = "$report" ] || problems="${problems}the next run left: $(echo $left)"
    [ -z "$problems" ] && return
    failures=$((failures + 1))
    echo "FAIL: $command stopped $how: $problems"
}

for pair in "irregular-entries Irregular_entrys.txt" "fmb-list Static_list_FMB.txt"; do
    set -- $pair
    command=$1 report=$2
    rm -rf "$work/out" && mkdir "$work/out"
    run "$cli" "$command"
    whole_status=$?
    cp "$work/out/$report" "$work/whole"
    size=$(stat -c %s "$work/whole")

    for stop in "TERM 1 3 143" "KILL 2 3 137"; do  # a signal, once this share of the bytes is written
        set -- $stop
        rm -rf "$work/out" && mkdir "$work/out"
        "$cli" "$command" --catalogue "$work/catalogue" --report-dir "$work/out" >/dev/null 2>&1 &
        pid=$! state=R wrote=0
        while [[ $state == [RSD] ]] && [ "$wrote" -lt $((size * $2 / $3)) ]; do look; done
        kill -STOP "$pid" 2>/dev/null
        while [[ $state == [RSD] ]]; do look; done
        at=$(written) landed=""
        [ "$state" = T ] || landed="the run ended before the stop; "
        [ "$at" -gt 0 ] && [ "$at" -lt "$size" ] || landed="${landed}stopped at $at of $size bytes, not mid-write; "
        kill -s "$1" "$pid" 2>/dev/null
        kill -CONT "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        status=$?
        [ "$status" = "$4" ] || landed="${landed}the run ended with $status, not by SIG$1; "
        check "by SIG$1 at $2/$3 of the bytes" "$landed"
    done
done
echo "$((stops - failures)) passed, $failures failed"
[ "$failures" = 0 ]
