#!/bin/bash
# Outputs that cannot be written and actions that fail end the run with a non-zero status and a
# line that names the cause; a windowed run with no display says so and exits 1 at once.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
work="$build/cli-app-outputs"
rm -rf "$work"
mkdir -p "$work"
failed=0

# expect <status> <text> <args...>: runs the game (20 s at most) and checks both.
expect() {
  local want="$1" text="$2"
  shift 2
  timeout 20 "$game" "$@" >"$work/out.txt" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$work/out.txt"; then
    echo "FAILED: arkisles $* gave status $got (wanted $want and \"$text\"):"
    cat "$work/out.txt"
    failed=1
  fi
}
headless=(--headless --data-dir "$work/data")

# No display and no video driver asked for: no quiet fallback to drawing nowhere.
start=$(date +%s)
( unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
  expect 1 "no window can be opened: no display" --showcase gallery --data-dir "$work/data"
  exit $failed ) || failed=1
[ $(( $(date +%s) - start )) -le 5 ] || { echo "FAILED: the no-display run took more than 5 s"; failed=1; }

# Missing folders are found before the first frame (the run asks for far too many frames).
expect 2 "--dump-state \"$work/missing/s.json\": folder \"$work/missing\": No such file or directory" \
  "${headless[@]}" --frames 2000000000 --dump-state "$work/missing/s.json"
printf '0 tap\n0.5 dump %s\n' "$work/missing/s.json" >"$work/dump-missing.txt"
expect 2 "dump-missing.txt:2: dump \"$work/missing/s.json\": folder" "${headless[@]}" --script "$work/dump-missing.txt"

# A full disk: the write fails and says why.
if [ -w /dev/full ]; then
  expect 1 "cannot write the snapshot file \"/dev/full\": No space left on device" \
    "${headless[@]}" --frames 3 --dump-state /dev/full
  printf '0 tap\n0.1 dump /dev/full\n5 quit\n' >"$work/dump-full.txt"
  expect 1 "dump-full.txt:2: dump \"/dev/full\" failed: cannot write the snapshot file \"/dev/full\": No space left on device" \
    "${headless[@]}" --script "$work/dump-full.txt"
fi

# A FIFO that no program reads fails the write at once instead of blocking the game; so does
# one in place of the service-event log, which the game then only warns about.
mkfifo "$work/fifo"
expect 1 "--dump-state: cannot write the snapshot file \"$work/fifo\": is a FIFO that no program reads" \
  "${headless[@]}" --frames 3 --dump-state "$work/fifo"
printf '0.1 dump %s\n5 quit\n' "$work/fifo" >"$work/dump-fifo.txt"
expect 1 "dump-fifo.txt:1: dump \"$work/fifo\" failed: cannot write the snapshot file \"$work/fifo\": is a FIFO" \
  "${headless[@]}" --script "$work/dump-fifo.txt"
mkdir -p "$work/fifo-data" && mkfifo "$work/fifo-data/events.jsonl"
expect 0 "Cannot write service events to $work/fifo-data/events.jsonl: is a FIFO that no program reads" \
  --headless --data-dir "$work/fifo-data" --frames 3

# A click on nothing fails the run, naming the line.
printf '0.1 click Canvas/NoSuchButton\n5 quit\n' >"$work/click.txt"
expect 1 "click.txt:1: click \"Canvas/NoSuchButton\" failed: no active object has that path" \
  "${headless[@]}" --script "$work/click.txt"

# Pictures need GL without a window; where that works, a full disk fails them too.
export SDL_VIDEODRIVER=offscreen
if timeout 60 "$game" "${headless[@]}" --screenshot "$work/ok.png" >"$work/gl.txt" 2>&1 && [ -s "$work/ok.png" ]; then
  # The picture of a large window, short of memory: it fails with a line, never a crash (where
  # the game runs under the limit at all: a sanitizer build reserves far more).
  limit=4000000
  if ( ulimit -v $limit; "$game" "${headless[@]}" ) >/dev/null 2>&1; then
    ( ulimit -v $limit
      timeout 60 "$game" --data-dir "$work/data" --size 8192x8192 --frames 2 --screenshot "$work/big.png" \
        >"$work/big.txt" 2>&1 )
    got=$?
    if [ $got -ne 0 ] && ! { [ $got -eq 1 ] && grep -q -- "--screenshot: " "$work/big.txt"; }; then
      echo "FAILED: a large screenshot short of memory gave status $got:"; tail -5 "$work/big.txt"; failed=1
    fi
  fi
  if [ -w /dev/full ]; then
    expect 1 "--screenshot: cannot write the PNG file \"/dev/full\": No space left on device" \
      "${headless[@]}" --screenshot /dev/full
    printf '0.1 screenshot /dev/full\n5 quit\n' >"$work/shot-full.txt"
    expect 1 "shot-full.txt:1: screenshot \"/dev/full\" failed: cannot write the PNG file \"/dev/full\": No space left on device" \
      "${headless[@]}" --script "$work/shot-full.txt"
  fi
else
  echo "note: no offscreen GL here, screenshot cases skipped:"
  cat "$work/gl.txt"
fi

[ $failed -eq 0 ] && echo "app outputs ok"
exit $failed
