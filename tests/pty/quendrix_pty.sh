#!/usr/bin/env bash
# The menu editor in a real terminal: starts korvane in a detached tmux pane, runs
# QUENDRIX on a file, types, uses a menu through Alt and its hot letter, saves, leaves, and
# checks the file, that the prompt comes back and that the terminal is given back whole.
# Then the messages that end the command at once (a wildcard name, EDIT with no file),
# and a settings change that must survive a restart of the editor.
#
#   quendrix_pty.sh path/to/korvane
set -euo pipefail

test=quendrix
session=qx
# shellcheck source=tests/pty/tmux_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$@"
printf 'set -g remain-on-exit on\nset -sg escape-time 0\n' >"$work/tmux.conf"

gone() { ! shows "$1"; }
flags() { tm display-message -p -t "$session" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag} #{mouse_any_flag}'; }
modes_back() { [[ $(flags) == "0 1 0 0 0" ]]; }
# The prompt is the last non-empty line of the pane.
at_prompt() { [[ $(pane | sed '/^$/d' | tail -n 1) == '$' ]]; }

mkdir -p "$work/home"
printf 'first line\nsecond line\n' >"$work/notes.txt"
chmod 640 "$work/notes.txt"

cmd=$(printf 'cd %q && stty -a >stty.before && HOME=%q %q; stty -a >stty.after' "$work" "$work/home" "$korvane")
tm new-session -d -s "$session" -x 80 -y 24 "$cmd"
poll "the first prompt" at_prompt

# Edit, save through the File menu (Alt, then F, then S), leave with Alt+X.
text 'quendrix notes.txt'
keys Enter
expect "NOTES.TXT"
expect "first line"
poll "the editor takes the alternate screen" test "$(flags | cut -d' ' -f1)" = 1
text 'New '
expect "New first line"
keys M-f
expect "Save As"
keys s
poll "the status shows the saved file" gone "Save As"
keys M-x
poll "the prompt after the editor" at_prompt
poll "the terminal modes after the editor" modes_back
shows "quendrix notes.txt" || fail "the main screen is not back"
[[ $(cat "$work/notes.txt") == $'New first line\nsecond line' ]] || fail "file content: $(od -c "$work/notes.txt")"
[[ $(stat -c %a "$work/notes.txt") == 640 ]] || fail "permissions not kept: $(stat -c %a "$work/notes.txt")"
ls -A "$work" | grep -q 'part\|new' && fail "a temporary file was left: $(ls -A "$work")"

# Unsaved changes: the question, No, and the file stays as it was.
text 'quendrix notes.txt'
keys Enter
expect "New first line"
text 'zz'
keys C-q
expect "Loaded file is not saved. Save it now?"
keys n
poll "the prompt after leaving unsaved" at_prompt
[[ $(head -n 1 "$work/notes.txt") == 'New first line' ]] || fail "an unsaved change reached the file"

# A new file: typed, saved with Ctrl+S, created.
text 'edit/quendrix fresh.txt'
keys Enter
expect "FRESH.TXT"
text 'hello'
keys C-s
keys M-x
poll "the prompt after the new file" at_prompt
[[ $(cat "$work/fresh.txt") == hello ]] || fail "new file content: $(od -c "$work/fresh.txt")"

# Commands that end at once.
text 'quendrix *.txt'
keys Enter
expect "%QUENDRIX-E-OPENIN, error opening *.txt"
expect "-RMS-F-SYN, file specification syntax error"
text 'edit'
keys Enter
expect "%DCL-W-INSFPRM, missing command parameters - supply all required parameters"

# Find (the Search menu, typed text, Enter) moves the cursor to the match on line 2.
text 'quendrix notes.txt'
keys Enter
expect "New first line"
keys M-s
keys f
expect "Find"
text 'second'
keys Enter
poll "the find dialog closes" gone "Find What"
expect "│ 00002:"
keys M-x
poll "the prompt after Find" at_prompt

# A settings change survives a restart: the Keys dialog of the Options menu switches to
# the WordStar keys, and the next run's Keyboard help shows them.
text 'quendrix'
keys Enter
expect "Untitled"
keys M-o
keys k
expect "WordStar"
keys w
keys Enter
# Leaving through the File menu, as in either key set.
keys M-f
keys x
poll "the prompt after the settings change" at_prompt
[[ -s "$work/home/.config/quendrix/quendrix.ini" ]] || fail "no settings file was written"
text 'quendrix'
keys Enter
expect "Untitled"
keys M-h
keys k
expect "These are the WordStar keys"
keys Escape
keys M-f
keys x
poll "the prompt after the restart" at_prompt

text 'logout'
keys Enter
poll "the terminal settings after the run" test -s "$work/stty.after"
diff <(sed 1d "$work/stty.before") <(sed 1d "$work/stty.after") >/dev/null ||
  fail "stty settings differ: $(diff "$work/stty.before" "$work/stty.after")"
echo "quendrix_pty: ok"
