#!/usr/bin/env bash
# Each manual page, as installed (compressed), renders through groff's man macros with every
# warning turned on and gives none; and it names the version it was built for.
# Usage: man_pages.sh BUILD-DIR VERSION
set -euo pipefail
build=$1 version=$2
command -v groff >/dev/null || { echo "SKIP: groff is not installed (scripts/install-deps installs groff-base)"; exit 77; }
failures=0
for page in annotrix.1 annotrix-tool.1; do
    file="$build/man/$page.gz"
    [ -f "$file" ] || { echo "FAIL: $file was not built"; failures=$((failures + 1)); continue; }
    warnings=$(gzip -dc "$file" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z 2>&1 >/dev/null) || true
    if [ -n "$warnings" ]; then
        echo "FAIL: $page: $warnings"
        failures=$((failures + 1))
    fi
    gzip -dc "$file" | head -1 | grep -qF "Annotrix $version" ||
        { echo "FAIL: $page does not name version $version"; failures=$((failures + 1)); }
done
# Every command the tool's usage names has its entry in the tool's page.
tool_page=$(gzip -dc "$build/man/annotrix-tool.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou 2>/dev/null)
for command in $("$build/annotrix-tool" --help | awk '{ print ($1 == "usage:") ? $3 : $2 }'); do
    printf '%s\n' "$tool_page" | grep -qE "^ {7}$command( |$)" ||
        { echo "FAIL: annotrix-tool.1 has no entry for the command $command"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
