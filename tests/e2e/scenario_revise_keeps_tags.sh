#!/usr/bin/env bash
# Revise PGN File on a game with tags the window does not show: a move is edited in the moves
# box, the file is revised, and the file on disk is exactly the old one with that game's
# moves changed, its PlyCount following them, every tag kept (the old rating spelling and an
# escaped quote included), one line end (LF) throughout and the other games byte for byte.
# Then a move that cannot be played: the error is shown and the default answer, No, writes
# nothing.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/main_window_lib.sh"
export XDG_CONFIG_HOME="$E2E_DIR/xdg"

pgn="$E2E_DIR/club.pgn"
cat >"$pgn" <<'EOF'
[Event "Club"]
[White "One"]
[Black "Two"]
[Result "1-0"]

1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0

[Event "Club"]
[Site "Bern"]
[Date "2024.05.01"]
[Round "2"]
[White "Three"]
[Black "Four"]
[Result "*"]
[WhiteELO "2100"]
[Annotator "A \"quoted\" name"]
[PlyCount "4"]
[TimeControl "40/7200"]

1. d4 d5 2. c4 e6 *

[Event "Club"]
[Result "0-1"]

1. f3 e5 2. g4 Qh4# 0-1
EOF
cp "$pgn" "$E2E_DIR/original.pgn"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$(realpath "$1")" "$pgn" >"$E2E_DIR/annotrix-with-file"
chmod +x "$E2E_DIR/annotrix-with-file"

game_row=10
right_arrow=11

e2e_start "$E2E_DIR/annotrix-with-file" xterm-256color
e2e_wait_for '►Game 1 ' "game 1"
e2e_click "$right_arrow" "$game_row"
e2e_wait_for '►Game 2 ' "game 2"
e2e_wait_for 'White Three ' "the header of game 2"

# Black's second move becomes 2... Nf6, and White answers 3. Nc3.
moves_row=$(e2e_find_row '│1\. d4 d5 2\. c4 e6 \*')
e2e_click 30 "$moves_row"
e2e_keys End BSpace BSpace BSpace BSpace
e2e_keys -l 'Nf6 3. Nc3 *'
e2e_wait_for '│1\. d4 d5 2\. c4 Nf6 3\. Nc3 \*' "the edited moves"
e2e_keys C-r
e2e_wait_for 'Save all changes in this PGN file\?' "the question"
e2e_keys Enter
e2e_wait_gone 'Save all changes'
e2e_wait_for '►Game 2 ' "game 2 shown again"

expected="$E2E_DIR/expected.pgn"
{
    sed -n '1,7p' "$E2E_DIR/original.pgn"
    cat <<'EOF'
[Event "Club"]
[Site "Bern"]
[Date "2024.05.01"]
[Round "2"]
[White "Three"]
[Black "Four"]
[Result "*"]
[WhiteELO "2100"]
[Annotator "A \"quoted\" name"]
[PlyCount "5"]
[TimeControl "40/7200"]

1. d4 d5 2. c4 Nf6 3. Nc3 *

EOF
    sed -n '22,$p' "$E2E_DIR/original.pgn"
} >"$expected"
for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
    cmp -s "$expected" "$pgn" && break
    sleep 0.1
done
diff "$expected" "$pgn" >&2 || e2e_fail "the revised file is not the old one with game 2's moves edited"
grep -q $'\r' "$pgn" && e2e_fail "a CR line end got into the LF file"
ls "$E2E_DIR"/club.TMP "$E2E_DIR"/club.BAK >/dev/null 2>&1 && e2e_fail "a .TMP or .BAK file was left"

# A king move that cannot be played: the replay's error first, and No by default.
e2e_click 30 "$moves_row"
e2e_keys End BSpace BSpace
e2e_keys -l ' Ke8 *'
e2e_wait_for '│1\. d4 d5 2\. c4 Nf6 3\. Nc3 Ke8 \*' "the broken moves"
e2e_keys C-r
e2e_wait_for 'Save all changes in this PGN file\?' "the question"
e2e_keys Enter
e2e_wait_for 'Error in game score near' "the score error"
e2e_wait_for 'Write this game into the PGN file anyway\?' "the question to write it anyway"
e2e_keys Enter
e2e_wait_gone 'Write this game into the PGN file anyway'
e2e_wait_main_window_caught_up
diff "$expected" "$pgn" >&2 || e2e_fail "the broken game was written although the answer was No"

# The broken edit is still in the window: Exit asks before dropping it, and No drops it.
e2e_keys C-x
e2e_wait_for 'Save all changes in this PGN file\?' "the question before Exit"
e2e_keys Tab Enter
e2e_expect_restored
diff "$expected" "$pgn" >&2 || e2e_fail "Exit wrote the broken game although the answer was No"
