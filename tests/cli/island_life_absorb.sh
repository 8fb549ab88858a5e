#!/bin/bash
# Sailing into a neutral island and a floating log through the real binary: level 3, seed 11
# lays a neutral island due north of the start and a log to its west. Steer north, then west,
# and check the snapshot: the neutral island was grown in once and removed, the main island's
# target size and capacity grew, and the log's animal joined the main island as an ally while
# the log went away.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
command -v python3 >/dev/null || exit 77
work="$build/cli-island-life-absorb"
rm -rf "$work"
mkdir -p "$work"

cat >"$work/sail.txt" <<SCRIPT
0.4 dump $work/before.json
0.5 click MainCanvas/startButton
1.5 axis 0 1
4.5 axis -1 0
6.3 axis 0 0
7.5 quit
SCRIPT
"$game" --headless --level 3 --seed 11 --data-dir "$work/data" --script "$work/sail.txt" \
  --dump-state "$work/after.json" >"$work/out.txt" 2>&1
status=$?
if [ $status -ne 0 ]; then
  echo "arkisles exited with $status:"
  cat "$work/out.txt"
  exit 1
fi
grep -q -- "--level is a development option" "$work/out.txt" && exit 77

grown=$(grep -c "Get Island this tag : IslandPieceNeutralIsland_0" "$work/out.txt")
if [ "$grown" -ne 1 ]; then
  echo "expected the neutral island to grow the main island once, got $grown:"
  cat "$work/out.txt"
  exit 1
fi

python3 - "$work/before.json" "$work/after.json" <<'PY' || exit 1
import json, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])

def main(snap):
    (o,) = [o for o in snap["objects"] if "IslandControl" in o["components"]]
    return o, o["components"]["IslandControl"]

def named(snap, name):
    return [o for o in snap["objects"] if o["name"] == name]

_, m0 = main(before)
main_obj, m1 = main(after)
assert m1["_targetSize"] > m0["_targetSize"], ("the main island did not grow", m0["_targetSize"], m1["_targetSize"])
assert m1["maxAnimalAmount"] > m0["maxAnimalAmount"], ("no room gained", m0["maxAnimalAmount"], m1["maxAnimalAmount"])
assert named(before, "NeutralIsland_0") and not named(after, "NeutralIsland_0"), "the neutral island was not removed"

(log,) = named(before, "SavingIsland_11")
record = log["components"]["IslandSave"]
assert record["CreatureTransform"], "the log carries no animal"
animal_name = record["CreatureTransform"].rsplit("/", 1)[1]
assert not named(after, "SavingIsland_11"), "the log stayed after its rescue"

# Species names repeat across islands: the rescued one is the one now on the main island.
(animal,) = [o for o in named(after, animal_name) if o["path"] == main_obj["path"] + "/AnimalGroup/" + animal_name]
assert animal["path"] in m1["animals"], (animal["path"], m1["animals"])
kind = animal["components"].get("MeleeAnimal") or animal["components"].get("RangeAnimal")
assert kind["type"] == "Ally", kind["type"]
assert kind["itsIsland"] == main_obj["path"], kind["itsIsland"]
assert animal["tag"] == "Creature", animal["tag"]
assert m1["animalsCount"] == m0["animalsCount"] + 1, (m0["animalsCount"], m1["animalsCount"])
PY
echo "island life absorb ok"
