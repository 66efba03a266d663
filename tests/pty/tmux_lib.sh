# Shared by the terminal tests. The sourcing script sets $test (its short name) and
# $session (the tmux session of its pane) and passes its arguments on. This checks them,
# makes the work directory, names a private tmux server, removes both on exit, and gives
# the helpers that drive the pane and fail a test. A script that starts more than the
# pane replaces cleanup and fail after sourcing this.

if [[ $# -ne 1 ]]; then
  echo "usage: ${test}.sh path/to/korvane" >&2
  exit 2
fi
korvane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tmux_bin=${KORVANE_TMUX:-tmux}
# Inside a tmux session TMUX names the user's server; these tests talk only to their own.
unset TMUX
export LC_ALL=C.UTF-8

work=$(mktemp -d)
server=korvane-$test-$$

tm() { "$tmux_bin" -L "$server" -f "$work/tmux.conf" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
pane() { tm capture-pane -p -t "$session"; }
cursor() { tm display-message -p -t "$session" '#{cursor_x},#{cursor_y}'; }
keys() { tm send-keys -t "$session" "$@"; }
text() { tm send-keys -t "$session" -l "$1"; }

# fail MESSAGE: says what went wrong, shows the pane and its cursor, then what the
# script's fail_details shows when it defines one, and ends the test.
fail() {
  echo "$(basename "$0" .sh): FAIL: $1" >&2
  echo "--- pane (cursor at $(cursor 2>/dev/null)):" >&2
  pane >&2 || true
  if declare -F fail_details >/dev/null; then fail_details >&2; fi
  echo "---" >&2
  exit 1
}

# poll DESCRIPTION CONDITION...: runs the condition until it succeeds, for 10 seconds.
poll() {
  local what=$1
  shift
  local deadline=$((SECONDS + 10))
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what"
    sleep 0.05
  done
}

# What the pane shows: a line of it (0 is the top row), some text anywhere, waited for.
row() { pane | sed -n "$(($1 + 1))p"; }
row_is() { [[ $(row "$1") == "$2" ]]; }
expect_row() { poll "row $1 shows '$2'" row_is "$1" "$2"; }
shows() { pane | grep -qF -- "$1"; }
expect() { poll "the pane shows '$1'" shows "$1"; }
