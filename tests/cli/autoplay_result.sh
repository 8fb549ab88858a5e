#!/bin/bash
# The bot plays level 1 (seed 5) headless for a minute of game time and writes its result: one
# JSON object with exactly the summary's keys, the level and seed it played, and more animals
# than the level starts with (its rescues). A result that cannot be written fails the run.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
command -v python3 >/dev/null || exit 77
work="$build/cli-autoplay-result"
rm -rf "$work"
mkdir -p "$work"

run() {
  local name="$1"
  shift
  timeout 120 "$game" --headless --level 1 --seed 5 --data-dir "$work/data-$name" --autoplay "$@" \
    >"$work/$name.txt" 2>&1
}

run start --frames 1 --result "$work/start.json" || { echo "the one-frame run failed:"; cat "$work/start.txt"; exit 1; }
grep -q -- "--level is a development option" "$work/start.txt" && exit 77
run play --frames 3600 --result "$work/play.json" || { echo "the bot's run failed:"; cat "$work/play.txt"; exit 1; }

python3 - "$work/start.json" "$work/play.json" <<'PY' || { cat "$work/play.txt"; exit 1; }
import json, sys
start, play = (json.load(open(p)) for p in sys.argv[1:3])
keys = {"level", "seed", "result", "gameSeconds", "battlesWon", "battlesLost", "finalPower", "animalCount"}
for r in (start, play):
    assert set(r) == keys, ("keys", sorted(r))
    assert r["level"] == 1 and r["seed"] == 5, r
    assert r["result"] in ("win", "lose", "timeout"), r
assert start["animalCount"] >= 1, start
assert play["animalCount"] > start["animalCount"], ("no rescue reached the main island", start, play)
assert play["finalPower"] > start["finalPower"], ("the power did not grow", start, play)
# A minute of 1/60 s frames of game time.
assert abs(play["gameSeconds"] - 60.0) < 0.05, play
PY

# A result that cannot be written is named, and the run fails.
run full --frames 3 --result /dev/full
status=$?
if [ $status -ne 1 ] || ! grep -q -- "--result: " "$work/full.txt"; then
  echo "a result to a full device gave status $status:"
  cat "$work/full.txt"
  exit 1
fi
# The file is whole, with no leftover beside it.
[ -e "$work/play.json.tmp" ] && { echo "a temporary result file was left behind"; exit 1; }
exit 0
