#!/bin/bash
# The same binary, level, seed and input give a byte-identical snapshot, run twice: once with a
# script that sails level 1 (seed 5) south into its enemy island, so a battle runs, and once
# with the bot. Another seed gives another snapshot, so the comparison can tell runs apart.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
work="$build/cli-determinism-dump"
rm -rf "$work"
mkdir -p "$work"

cat >"$work/fight.txt" <<SCRIPT
0.5 click MainCanvas/startButton
1 axis 0.1 -1
7 axis 0 0
14 quit
SCRIPT

# run <name> <seed> <args...>: a fresh data folder each time, so saved progress plays no part.
run() {
  local name="$1" seed="$2"
  shift 2
  timeout 120 "$game" --headless --level 1 --seed "$seed" --data-dir "$work/data-$name" \
    --dump-state "$work/$name.json" "$@" >"$work/$name.txt" 2>&1
  local status=$?
  if [ $status -ne 0 ]; then
    echo "run $name exited with $status:"
    cat "$work/$name.txt"
    exit 1
  fi
}

run script-a 5 --script "$work/fight.txt"
grep -q -- "--level is a development option" "$work/script-a.txt" && exit 77
run script-b 5 --script "$work/fight.txt"
run script-other 6 --script "$work/fight.txt"
run bot-a 5 --autoplay --frames 1800
run bot-b 5 --autoplay --frames 1800

grep -q "Battle with EnemyIsland" "$work/script-a.txt" || { echo "the script reached no enemy island:"; cat "$work/script-a.txt"; exit 1; }
failed=0
for pair in "script-a script-b" "bot-a bot-b"; do
  set -- $pair
  if ! cmp -s "$work/$1.json" "$work/$2.json"; then
    echo "FAILED: $1 and $2 gave different snapshots:"
    diff <(python3 -m json.tool "$work/$1.json") <(python3 -m json.tool "$work/$2.json") | head -40
    failed=1
  fi
  cmp -s "$work/$1.txt" "$work/$2.txt" || { echo "FAILED: $1 and $2 logged differently"; failed=1; }
done
if cmp -s "$work/script-a.json" "$work/script-other.json"; then
  echo "FAILED: seeds 5 and 6 gave the same snapshot"
  failed=1
fi
exit $failed
