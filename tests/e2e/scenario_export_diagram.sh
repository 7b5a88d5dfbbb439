#!/usr/bin/env bash
# The shown position exported as a diagram by keys alone: File > Export (Ctrl+E), Diagram Only
# (Alt+D), Tab onto the diagram forms and Right twice to "Cheq_tt", the header unticked
# (Alt+H), File (Alt+F) and Tab into the export-file box, the name typed, Export (Alt+E). The
# dialog closes and the file holds the ten lines of the starting position in diagram-font
# letters, each ending in CR LF, and one more CR LF.
. "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

out="$E2E_DIR/diagram.txt"

e2e_start "$1" xterm-256color
e2e_wait_for '^  File ' "the menu bar"

e2e_keys C-e
e2e_wait_for 'Export Options' "the Export dialog"
e2e_keys M-d
e2e_wait_for '\(•\) Diagram Only:' "Diagram Only chosen"
e2e_keys Tab Right Right
e2e_wait_for '\(•\) Cheq_tt' "Cheq_tt chosen by the arrow keys"
e2e_keys M-h
e2e_wait_for '\[ \] Add Game Header\?' "the header unticked"
e2e_keys M-f Tab
e2e_keys -l "$out"
e2e_wait_for "$(basename "$out")" "the file name typed"
e2e_keys M-e
e2e_wait_gone 'Export Options' "the dialog to close after the export"

[ -f "$out" ] || e2e_fail "no export file at $out"
expected=$(printf '%s\r\n' ' -------- ' '/tJnWlNjT\' '/OoOoOoOo\' '/=+=+=+=+\' '/+=+=+=+=\' \
    '/=+=+=+=+\' '/+=+=+=+=\' '/pPpPpPpP\' '/RhBqKbHr\' ' ________ '; printf '\r\n.')
actual=$(cat "$out"; printf '.')
[ "$actual" = "$expected" ] || {
    od -c "$out" | head -20 >&2
    e2e_fail "the export file does not hold the starting position's diagram"
}

e2e_keys C-x
e2e_expect_restored
echo "PASS"
