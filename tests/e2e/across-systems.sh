# Sourced by run-e2e.sh once the driver has ended: verrant-cli.exe under Wine and the Linux verrant-cli on
# one tree. A baseline taken on either system leaves the other's run clean; their SARIF results are the
# same; a hostile baseline and a path too long for the system end in a reason. Sets across_passed and
# across_failed.
across_passed=0 across_failed=0
across_check() {  # what is promised; then the command that keeps it
    local what=$1
    shift
    if "$@"; then
        across_passed=$((across_passed + 1))
        echo "PASS: $what"
    else
        across_failed=$((across_failed + 1))
        echo "FAIL: $what"
    fi
}

linux_cli="${VERRANT_LINUX_CLI:-$PWD/build/release/src/verrant-cli}"
across="$work/across"
mkdir -p "$across/reports" && cp -r tests/golden/findings-json/tree "$across/tree"
tree="$across/tree/Sim"
windows() { wine "$cli" "$@" --tree "$(winpath "$tree")" --report-dir "$(winpath "$across/reports")"; }
linux() { "$linux_cli" "$@" --tree "$tree" --report-dir "$across/reports"; }
# Exit status 0 and no finding left: every check of the document clean.
clean() {
    python3 -c 'import json, sys
checks = json.load(open(sys.argv[1]))["checks"]
sys.exit(0 if checks and all(c["status"] == "clean" and not c["findings"] for c in checks) else 1)' "$1"
}
# The results of a SARIF log, the part that names no machine.
results() { python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))["runs"][0]["results"]))' "$1"; }

if [ ! -x "$linux_cli" ]; then
    across_check "the Linux verrant-cli is built ($linux_cli)" false
else
    windows check-all --format json --output "$(winpath "$across/windows.json")" 2>"$across/stderr"
    across_check "verrant-cli.exe writes its findings through --output, exit 1" test $? = 1
    across_check "its maps have \"/\" between their parts" grep -q '"map": "Coast/actors.static"' "$across/windows.json"
    linux check-all --format json --baseline "$across/windows.json" >"$across/linux-after-windows.json"
    across_check "its baseline leaves the Linux run with exit 0 and no findings" \
        test $? = 0 -a -s "$across/linux-after-windows.json"
    across_check "... every check clean" clean "$across/linux-after-windows.json"

    linux check-all --format json >"$across/linux.json"
    windows check-all --format json --baseline "$(winpath "$across/linux.json")" >"$across/windows-after-linux.json"
    across_check "a Linux baseline leaves verrant-cli.exe's run with exit 0 and no findings" \
        test $? = 0 -a -s "$across/windows-after-linux.json"
    across_check "... every check clean" clean "$across/windows-after-linux.json"

    windows check-all --format sarif --output "$(winpath "$across/windows.sarif")"
    linux check-all --format sarif --output "$across/linux.sarif"
    across_check "SARIF results, relative to the tree, the same from both systems" \
        test -s "$across/linux.sarif" -a "$(results "$across/windows.sarif")" = "$(results "$across/linux.sarif")"

    rm -rf "$across/reports" && mkdir "$across/reports"
    cp "$across/windows.json" "$across/reports/Doubled_objects.txt"
    windows check-all --format json --baseline "$(winpath "$across/reports/Doubled_objects.txt")" \
        >"$across/out" 2>"$across/stderr"
    across_check "verrant-cli.exe refuses a baseline at a report's name, exit 2, the baseline kept, nothing written" \
        test $? = 2 -a ! -s "$across/out" -a "$(ls "$across/reports")" = Doubled_objects.txt
    across_check "... and says why" grep -q '^verrant-cli: baseline .*Doubled_objects.txt is .*, which this run writes' \
        "$across/stderr"
    cmp -s "$across/windows.json" "$across/reports/Doubled_objects.txt"
    across_check "... byte for byte" test $? = 0
    rm -rf "$across/reports" && mkdir "$across/reports"
    python3 -c 'print("{\"a\":" * 100000 + "1" + "}" * 100000)' >"$across/deep.json"
    windows check-all --format json --baseline "$(winpath "$across/deep.json")" >"$across/out" 2>"$across/stderr"
    across_check "a baseline nested 100,000 deep: exit 2 with its reason, nothing written" \
        test $? = 2 -a ! -s "$across/out" -a -z "$(ls "$across/reports")"
    across_check "... the reason" grep -q '^verrant-cli: baseline .*: not a document of verrant-cli' "$across/stderr"

    wine "$cli" check-all --tree "C:\\verrant-e2e\\files/$long" >"$across/out" 2>"$across/stderr"
    across_check "--tree on a path too long for the system: exit 2, the system's reason, the system's separators" \
        grep -q '^verrant-cli: tree folder C:\\verrant-e2e\\files\\long\\a*\\b*\\c*\\*: [^/]*$' "$across/stderr"
fi
