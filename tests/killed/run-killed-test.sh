#!/usr/bin/env bash
# Stops verrant-cli by SIGTERM (what timeout and CI send) and SIGKILL while it writes a report or a list:
# a stop leaves no report or the whole one, never a cut one, and the next run clears what is left and
# writes it whole. Each stop comes once a share of the bytes is on the disk (under any name starting with
# the report's); the run goes on in short steps, held still while they are counted.
# Usage: bash tests/killed/run-killed-test.sh CLI
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/catalogue" "$work/out"
# Each object has one irregular line and a list entry.
awk 'BEGIN { for (i = 0; i < 30000; i++) {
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

# Holds the run still, or sees that it has ended.
hold() {
    local state=R
    kill -STOP "$1" 2>/dev/null || return
    while [[ $state == [RSD] ]]; do read -r _ _ state _ <"/proc/$1/stat" 2>/dev/null || return; done
}

# What a stop left, then what the next run leaves; one failure per stop, told with every problem.
check() {
    local how=$1 problems="" status left
    stops=$((stops + 1))
    if [ -e "$work/out/$report" ] && ! cmp -s "$work/out/$report" "$work/whole"; then
        problems="$report cut at $(stat -c %s "$work/out/$report") of $size bytes; "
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

    for stop in "TERM 1 3" "KILL 2 3"; do  # a signal, once this share of the bytes is there
        set -- $stop
        rm -rf "$work/out" && mkdir "$work/out"
        "$cli" "$command" --catalogue "$work/catalogue" --report-dir "$work/out" >/dev/null 2>&1 &
        pid=$!
        while hold "$pid" && [ "$(written)" -lt $((size * $2 / $3)) ]; do
            kill -CONT "$pid"
            sleep 0.005
        done
        kill -s "$1" "$pid" 2>/dev/null
        kill -CONT "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        check "by SIG$1 at $2/$3 of the bytes"
    done
done
echo "$((stops - failures)) passed, $failures failed"
[ "$failures" = 0 ]
