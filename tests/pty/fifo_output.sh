#!/usr/bin/env bash
# Output into a named pipe behaves as COPY does: the writer waits for a reader, so that
# nothing written is lost, and a real Ctrl-C (SIGINT) ends the wait. PIPE ">", OPEN/WRITE
# and the MIME utility's EXTRACT are each tried twice: once with a reader that comes only
# after the command has had time to finish (it must find the data), once with no reader
# and a Ctrl-C (the command fails, the pipe stays a pipe, the session goes on).
# Usage: fifo_output.sh KORVANE
set -euo pipefail
korvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Subject: note\n\ndata\n' >MSG.TXT

# The commands of each writer, one per line.
writers=(
  'PIPE WRITE SYS$OUTPUT "data" > OUT.FIFO'
  $'OPEN/WRITE F OUT.FIFO\nWRITE F "data"\nCLOSE F'
  $'MCR MIME\nOPEN MSG.TXT\nEXTRACT OUT.FIFO\nEXIT'
)
# Waits up to about two seconds for the process to end; true when it ended.
ends() {
  for _ in $(seq 1 20); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
failed=0
for commands in "${writers[@]}"; do
  name=${commands%%$'\n'*}

  # A reader that comes late still gets the data.
  rm -f OUT.FIFO output
  mkfifo OUT.FIFO
  printf '%s\nWRITE SYS$OUTPUT "after"\n' "$commands" >script
  "$korvane" <script >output 2>&1 &
  pid=$!
  ends "$pid" || true
  got=$(timeout 10 cat OUT.FIFO || true)
  if ! ends "$pid"; then
    kill -9 "$pid"
  fi
  wait "$pid" || true
  if [[ $got != data ]] || ! grep -qx after output; then
    echo "$name: the late reader got '$got'; the session showed:"; cat output
    failed=1
  fi

  # With no reader, Ctrl-C ends the wait and the session reads on.
  rm -f OUT.FIFO output input
  mkfifo OUT.FIFO input
  "$korvane" <input >output 2>&1 &
  pid=$!
  exec 3>input
  printf '%s\n' "$commands" >&3
  if ends "$pid"; then
    echo "$name: the session ended without a reader"; cat output
    failed=1
    exec 3>&-
    continue
  fi
  kill -INT "$pid"
  printf 'EXIT\nWRITE SYS$OUTPUT F$STRING($STATUS .AND. 1)\nWRITE SYS$OUTPUT "after"\n' >&3
  exec 3>&-
  if ! ends "$pid"; then
    echo "$name: still waiting after Ctrl-C"
    kill -9 "$pid"
    failed=1
    continue
  fi
  wait "$pid" || true
  if [[ ! -p OUT.FIFO ]] || ! grep -qx after output; then
    echo "$name: the pipe was replaced or the session did not go on:"; cat output
    failed=1
  fi
  if [[ $name != "MCR MIME" ]] && ! grep -qx 0 output; then
    echo "$name: the interrupted write did not fail:"; cat output
    failed=1
  fi
done
[[ $failed == 0 ]] || exit 1
echo "each writer waited for its reader, and Ctrl-C ended the wait"
