#!/usr/bin/env bash
# The first run creates do-zeza.ini with its defaults; Exit writes it again with the board
# colours in use, the piece display chosen and the board's orientation, every line ended by
# CR LF.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"
ini="$XDG_CONFIG_HOME/annotrix/do-zeza.ini"

expect_file() {
    local expected=$1
    [ -f "$ini" ] || e2e_fail "no settings file at $ini"
    diff <(printf '%b' "$expected") "$ini" >&2 || e2e_fail "do-zeza.ini differs from what was expected"
}

e2e_start "$1" xterm-256color
e2e_wait_for '^ R  N  B  Q  K  B  N  R' "the board"
expect_file 'DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\nWHITEPIECECOLOR=0\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=0\r\nBLACKSQUARECOLOR=0\r\nFIGURINE=0\r\nFLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n'
e2e_keys C-v
e2e_wait_for '^ ♜  ♞' "figurines"
e2e_keys C-t
e2e_wait_for '^ ♜  ♞  ♝  ♚  ♛  ♝  ♞  ♜' "the board flipped: White's king file from Black's side"
e2e_keys C-x
e2e_expect_restored
expect_file 'DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\nWHITEPIECECOLOR=12\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=15\r\nBLACKSQUARECOLOR=11\r\nFIGURINE=1\r\nFLIPBOARD=1\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n'
e2e_stop

# The next start shows figurines and the flipped board from the stored settings; Exit from
# the menu bar item.
e2e_start "$1" xterm-256color
e2e_wait_for '^ ♜  ♞  ♝  ♚  ♛  ♝  ♞  ♜' "figurines and the flipped board from the settings"
exit_x=$(($(e2e_row 0 | grep -bo 'Exit' | head -1 | cut -d: -f1) + 1))
e2e_click "$exit_x" 0
e2e_expect_restored
expect_file 'DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\nWHITEPIECECOLOR=12\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=15\r\nBLACKSQUARECOLOR=11\r\nFIGURINE=1\r\nFLIPBOARD=1\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n'
