#!/bin/bash
# The bot plays level 1 (seed 5) headless, bounded to a minute of game time, and writes its
# result: one JSON object with exactly the summary's keys, the level and seed it played, and
# more animals than the level starts with (its rescues). It wins levels 1 and 3 on that seed.
# A result that cannot be written fails the run.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
command -v python3 >/dev/null || exit 77
work="$build/cli-autoplay-result"
rm -rf "$work"
mkdir -p "$work"

run() {
  local name="$1" level="$2"
  shift 2
  timeout 120 "$game" --headless --level "$level" --seed 5 --data-dir "$work/data-$name" --autoplay "$@" \
    >"$work/$name.txt" 2>&1
}

run start 1 --frames 1 --result "$work/start.json" || { echo "the one-frame run failed:"; cat "$work/start.txt"; exit 1; }
grep -q -- "--level is a development option" "$work/start.txt" && exit 77
run play 1 --frames 3600 --result "$work/play.json" || { echo "the bot's run failed:"; cat "$work/play.txt"; exit 1; }

run level3 3 --result "$work/level3.json" || { echo "the bot's level 3 run failed:"; cat "$work/level3.txt"; exit 1; }

python3 - "$work/start.json" "$work/play.json" "$work/level3.json" <<'PY' || { cat "$work/play.txt"; exit 1; }
import json, sys
start, play, level3 = (json.load(open(p)) for p in sys.argv[1:4])
keys = {"level", "seed", "result", "gameSeconds", "battlesWon", "battlesLost", "finalPower", "animalCount"}
for r in (start, play):
    assert set(r) == keys, ("keys", sorted(r))
    assert r["level"] == 1 and r["seed"] == 5, r
    assert r["result"] in ("win", "lose", "timeout"), r
assert start["animalCount"] >= 1, start
assert play["animalCount"] > start["animalCount"], ("no rescue reached the main island", start, play)
assert play["finalPower"] > start["finalPower"], ("the power did not grow", start, play)
# Within a minute of 1/60 s frames the bot takes level 1's one enemy island.
assert play["result"] == "win" and play["battlesWon"] >= 1 and 0 < play["gameSeconds"] < 60.01, play
assert level3["level"] == 3 and level3["result"] == "win" and level3["battlesWon"] >= 1, level3
PY

# A result that cannot be written is named, and the run fails.
run full 1 --frames 3 --result /dev/full
status=$?
if [ $status -ne 1 ] || ! grep -q -- "--result: " "$work/full.txt"; then
  echo "a result to a full device gave status $status:"
  cat "$work/full.txt"
  exit 1
fi
# The file is whole, with no leftover beside it.
[ -e "$work/play.json.tmp" ] && { echo "a temporary result file was left behind"; exit 1; }
exit 0
