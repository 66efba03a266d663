#!/usr/bin/env bash
# A real Ctrl-C (SIGINT) while a long command runs: each command stops, leaves its files
# as they were (a partial output is removed) and sets the status of an abort (%X0000002C);
# the session reads the next command.
#
# Commands with much output are stopped while their output waits: korvane writes into a
# pipe that the test stops reading once the listing has begun, so the command is surely
# running when the signal comes, and what follows shows whether it went on (its last
# lines, a trailer or a total) or stopped. Commands that read without end (CHECKSUM of
# the zero device) must simply come back. SORT reads its data lines from the session's
# input: the Ctrl-C comes while it waits for one.
#
# Usage: interrupt_commands.sh KORVANE
set -euo pipefail
korvane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
kpid=
cleanup() {
  if [[ -n $kpid ]]; then kill -KILL "$kpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
failed=0
fail() {
  echo "interrupt_commands: FAIL: $*" >&2
  failed=1
}

# start: korvane reads commands from fd 3 and writes everything into a pipe read on fd 4.
start() {
  rm -f in out
  mkfifo in out
  "$korvane" <in >out 2>&1 &
  kpid=$!
  exec 3>in 4<out
}

# wait_for TEXT: reads the output line by line (into seen) until a line holds TEXT.
wait_for() {
  local line
  while IFS= read -r -t 10 -u 4 line; do
    printf '%s\n' "$line" >>seen
    [[ $line == *"$1"* ]] && return 0
  done
  return 1
}

# finish NAME: asks for the status, ends the input and reads the rest of the output into
# seen; the session must end within 20 seconds.
finish() {
  printf 'WRITE SYS$OUTPUT "after ", $STATUS\n' >&3
  exec 3>&-
  if ! timeout 20 cat <&4 >>seen; then
    fail "$1: the session did not end 20 s after the interrupt"
    kill -KILL "$kpid"
  fi
  exec 4<&-
  wait "$kpid" || true
  kpid=
  grep -qx 'after %X0000002C' seen || fail "$1: no abort status after the interrupt: $(tail -3 seen)"
}

# interrupt_output NAME COMMAND BEGUN: runs a command with much output, interrupts it once
# a line with BEGUN came.
interrupt_output() {
  rm -f seen
  start
  printf '%s\n' "$2" >&3
  if ! wait_for "$3"; then
    fail "$1: the command did not begin"
    return
  fi
  kill -INT "$kpid"
}

# --- DIRECTORY: a tree of 20 directories of 60 files, listed in full (about 1.5 MB)
for d in $(seq -w 1 20); do
  mkdir -p "tree/d$d"
  (cd "tree/d$d" && touch $(seq -f 'file%03g.txt' 1 60))
done
interrupt_output DIRECTORY 'DIRECTORY/FULL [.TREE...]' 'Directory '
finish DIRECTORY
grep -q '^Grand total' seen && fail "DIRECTORY: the listing went on to its grand total"

# --- SEARCH: 200,000 matching lines
seq -f 'needle %06g' 1 200000 >big.txt
interrupt_output SEARCH 'SEARCH BIG.TXT NEEDLE' 'needle 000001'
finish SEARCH
grep -q '^needle 200000' seen && fail "SEARCH: the search went on to the last line"

# --- DIFFERENCES: two files that differ in every line
seq -f 'left %06g' 1 100000 >left.txt
seq -f 'right %06g' 1 100000 >right.txt
interrupt_output DIFFERENCES 'DIFFERENCES LEFT.TXT RIGHT.TXT' 'left 000001'
finish DIFFERENCES
grep -q 'Number of difference sections found' seen && fail "DIFFERENCES: the comparison went on to its end"

# --- DUMP: 2,000 blocks
head -c 1024000 /dev/zero >blocks.bin
interrupt_output DUMP 'DUMP BLOCKS.BIN' 'Virtual block number 1 '
finish DUMP
grep -q 'Virtual block number 2000 ' seen && fail "DUMP: the dump went on to the last block"

# --- DELETE/LOG: 4,000 files; those not reached stay, and no total is told
mkdir del
(cd del && seq -f 'f%04g.tmp' 1 2000 | xargs touch && seq -f 'g%04g.tmp' 1 2000 | xargs touch)
interrupt_output DELETE 'DELETE/LOG [.DEL]*.TMP;*' '%DELETE-I-FILDEL'
finish DELETE
grep -q '%DELETE-I-TOTAL' seen && fail "DELETE: the deletion went on to its total"
[[ -e del/g2000.tmp ]] || fail "DELETE: the deletion went on to the last file"

# --- CHECKSUM of the zero device, which has no end
rm -f seen
start
printf 'CHECKSUM/ALGORITHM=MD5 ROOT:[dev]zero.\n' >&3
sleep 1
kill -INT "$kpid"
finish CHECKSUM

# --- SORT of data lines into an existing file: the Ctrl-C comes while it waits for the
# next line, and the line that then comes ends the data (input that is no terminal is
# read on through the signal); the file keeps its old text and nothing is left beside it
printf 'old\n' >sorted.txt
rm -f seen
start
printf 'SORT SYS$INPUT SORTED.TXT\nzebra\napple\n' >&3
sleep 1
kill -INT "$kpid"
printf 'mango\n' >&3
finish SORT
[[ $(cat sorted.txt) == old ]] || fail "SORT: the output file was replaced: $(cat sorted.txt)"
[[ -z $(find . -maxdepth 1 -name '.*korvane*') ]] || fail "SORT: a partial file was left: $(ls -a)"

# --- At a terminal (a tmux pane), where Ctrl-C is typed: the prompt after ^C starts on a
# line of its own (the terminal echoed ^C where the cursor stood), VI stops reading a file
# without end (the zero device) before its screen opens, and QUENDRIX does not start on
# one. Runs when tmux is at hand (KORVANE_TMUX names it).
tmux_bin=${KORVANE_TMUX:-tmux}
if ! command -v "$tmux_bin" >/dev/null; then
  [[ $failed == 0 ]] || exit 1
  echo "interrupt_commands: ok (no tmux: the terminal part was skipped)"
  exit 0
fi
unset TMUX
printf 'set -g remain-on-exit on\n' >tmux.conf
tm() { "$tmux_bin" -L "korvane-interrupt-$$" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
pane() { tm capture-pane -p -t ic | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
# poll WHAT CONDITION...: the condition holds within 10 seconds.
poll() {
  local what=$1 deadline=$((SECONDS + 10))
  shift
  until "$@"; do
    if ((SECONDS >= deadline)); then
      fail "$what"; pane >&2; return 1
    fi
    sleep 0.05
  done
}
shows() { pane | grep -qF -- "$1"; }
# The last line of the pane is the prompt alone, at the start of its line.
prompt_alone() { [[ $(pane | tail -1) == '$' ]]; }
type_line() { tm send-keys -t ic -l "$1"; tm send-keys -t ic Enter; }
tm new-session -d -s ic -x 80 -y 24 "$(printf 'cd %q && HOME=%q exec %q' "$work" "$work" "$korvane")"
poll "the first prompt" prompt_alone
type_line 'sleep 37'
running() { pgrep -f 'sleep 37$' >/dev/null; }
poll "the program starts" running
tm send-keys -t ic C-c
poll "the prompt after a program's ^C starts on its own line" prompt_alone
type_line 'VI ROOT:[dev]zero.'
sleep 1
tm send-keys -t ic C-c
poll "VI stops reading the zero device at ^C" prompt_alone
type_line 'WRITE SYS$OUTPUT "vi: ", $STATUS'
poll "VI ends with the abort status" shows 'vi: %X0000002C'
# The menu editor reads its file with the terminal raw already (Ctrl-C is then a key
# that nothing reads yet): a device is refused before its screen opens.
type_line 'QUENDRIX ROOT:[dev]zero.'
poll "QUENDRIX refuses the zero device" shows '-RMS-E-PRV, a device or a pipe is not a file to edit'
poll "the prompt comes back after QUENDRIX" prompt_alone

[[ $failed == 0 ]] || exit 1
echo "interrupt_commands: every command stopped at the interrupt"
