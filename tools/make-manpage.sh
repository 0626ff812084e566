#!/usr/bin/env bash
# Writes verrant-cli's manual page (roff) from what the built program prints: the --help text,
# which the command table makes, and --version. So the page cannot drift from the program.
# usage: make-manpage.sh VERRANT-CLI OUT.1
set -u
cli=$1 out=$2
version=$("$cli" --version) || exit 2
help=$("$cli" --help) || exit 2

# --help is four blocks: the usage lines, the options, "commands:" and "exit status:". An entry is a
# line "  TERM  TEXT" (TERM without a run of two spaces); a line indented further goes on its text.
echo "$help" | awk -v version="$version" '
    # Backslash and minus escaped by plain string cuts: awks differ on backslashes in gsub.
    function swap(text, from, to,    out, at) {
        for (out = ""; (at = index(text, from)) > 0; text = substr(text, at + 1)) out = out substr(text, 1, at - 1) to
        return out text
    }
    function roff(text) {
        text = swap(swap(text, "\\", "\\e"), "-", "\\-")
        if (text ~ /^[.\047]/) text = "\\&" text
        return text
    }
    function entry(line,    at) {
        line = substr(line, 3)
        at = index(line, "  ")
        print ".TP"
        print "\\fB" roff(substr(line, 1, at - 1)) "\\fR"
        line = substr(line, at)
        sub(/^ +/, "", line)
        print roff(line)
    }
    BEGIN {
        print ".TH VERRANT\\-CLI 1 \"\" \"" roff(version) "\" \"User Commands\""
        print ".SH NAME"
        print "verrant\\-cli \\- check the object catalogue (static.ini) of a flight game modification tree"
        print ".SH SYNOPSIS"
        print ".nf"
        block = "usage"
    }
    block == "usage" && /^(usage: |       )/ { print roff(substr($0, 8)); next }
    block == "usage" { print ".fi"; print ".SH OPTIONS"; block = "options" }
    /^commands:$/ { print ".SH COMMANDS"; block = "commands"; next }
    /^exit status: / { print ".SH EXIT STATUS"; block = "exit"; print roff(substr($0, 14)); next }
    block == "exit" { sub(/^ +/, ""); print roff($0); next }
    /^  [^ ]/ { entry($0); next }
    /^    / { sub(/^ +/, ""); print roff($0); next }
    { print "make-manpage: a line of --help of no known shape: " $0 >"/dev/stderr"; failed = 1 }
    END { exit failed }
' >"$out.tmp" && mv "$out.tmp" "$out" || { rm -f "$out.tmp"; exit 2; }
