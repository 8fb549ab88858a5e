#!/bin/bash
# A player's first seconds through the real binary: press start, steer right for three seconds,
# and check the snapshot: the island sailed right, play runs, the animals stand and roam on their
# islands and the level got the animals its record asks for. Then steer far off the map: the
# island stops at the map's edge with one log line, and the run ends cleanly.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
command -v python3 >/dev/null || exit 77
work="$build/cli-scene-flow"
rm -rf "$work"
mkdir -p "$work"

# Runs level 3 with input script $1, the final snapshot to $2, the output to $3.
play() {
  "$game" --headless --level 3 --seed 11 --data-dir "$work/data" --script "$1" --dump-state "$2" >"$3" 2>&1
  local status=$?
  if [ $status -ne 0 ]; then
    echo "arkisles exited with $status on $(basename "$1"):"
    cat "$3"
    exit 1
  fi
}

cat >"$work/steer.txt" <<SCRIPT
0.4 dump $work/before.json
0.5 click MainCanvas/startButton
1.5 axis 1 0
4.5 axis 0 0
8 quit
SCRIPT
play "$work/steer.txt" "$work/after.json" "$work/out.txt"
# Release builds start from saved progress whatever --level says.
grep -q -- "--level is a development option" "$work/out.txt" && exit 77

python3 - "$work/before.json" "$work/after.json" <<'PY' || exit 1
import json, math, sys
before, after = (json.load(open(p)) for p in sys.argv[1:3])

def by_path(snap):
    return {o["path"]: o for o in snap["objects"]}

def find(snap, component):
    return [o for o in snap["objects"] if component in o["components"]]

def animals(snap):
    return [(o, o["components"].get("MeleeAnimal") or o["components"].get("RangeAnimal"))
            for o in snap["objects"] if "MeleeAnimal" in o["components"] or "RangeAnimal" in o["components"]]

level = after["levelData"]
(manager,) = [o["components"]["IslandManager"] for o in find(after, "IslandManager")]
(before_manager,) = [o["components"]["IslandManager"] for o in find(before, "IslandManager")]
assert before_manager["isGamePause"] is True, "paused before start"
assert manager["isGamePause"] is False, "start did not un-pause the level"

(main_before,) = find(before, "IslandControl")
(main_after,) = find(after, "IslandControl")
dx = main_after["position"][0] - main_before["position"][0]
dz = main_after["position"][2] - main_before["position"][2]
assert dx > 20.0 and abs(dz) < 1.0, ("the main island did not sail right", dx, dz)

objects = by_path(after)
counts = {}
for o, a in animals(after):
    assert a["state"] in ("Idling", "Moving", "Wandering", "NeedHelp", "LookTo"), (o["path"], a["state"])
    island = objects.get(a["itsIsland"]) if a["itsIsland"] else None
    if island is None:
        # Rescue animals wait on their spot until picked up; their island is the path's head.
        island = objects["/".join(o["path"].split("/")[:3])]
    comps = island["components"]
    record = comps.get("IslandControl") or comps.get("IslandPiece") or comps.get("IslandSave")
    kind, scale = record["type"], record["IslandScale"]
    d = math.hypot(o["position"][0] - island["position"][0], o["position"][2] - island["position"][2])
    assert d <= 4.5 * scale + 1.0, (o["path"], "stands off its island", d, scale)
    counts[kind] = counts.get(kind, 0) + 1

start = level["startAnimalAmount"]
assert counts.get("Main") == start, (counts, start)
rescue = min(level["allyAmount"], level["animalLogCount"] + level["neutralIslandCount"])
assert counts.get("Saving", 0) + counts.get("Piece", 0) == rescue, (counts, rescue)
assert counts.get("Saving", 0) == min(level["allyAmount"], level["animalLogCount"]), counts
assert counts.get("Enemy") == level["enemyAmount"], (counts, level["enemyAmount"])

# Roaming: animals on the enemy islands and the main island moved while play ran.
old = {o["path"]: o["position"] for o, _ in animals(before)}
moved = [p for o, _ in animals(after) for p in [o["path"]]
         if p in old and "EnemyIsland" in p and math.dist(old[p], o["position"]) > 0.2]
assert moved, "no enemy animal roamed in seven seconds of play"
PY

cat >"$work/far.txt" <<SCRIPT
0.5 click MainCanvas/startButton
1.5 axis 1 0.2
16 axis 0 0
16.5 quit
SCRIPT
play "$work/far.txt" "$work/far.json" "$work/far-out.txt"
edges=$(grep -c "Main island reached the edge of the map" "$work/far-out.txt")
if [ "$edges" -ne 1 ]; then
  echo "expected one edge line, got $edges:"
  cat "$work/far-out.txt"
  exit 1
fi
python3 - "$work/far.json" <<'PY' || exit 1
import json, math, sys
snap = json.load(open(sys.argv[1]))
(main,) = [o for o in snap["objects"] if "IslandControl" in o["components"]]
(mover,) = [o["components"]["JoystickPlayerExample"] for o in snap["objects"] if "JoystickPlayerExample" in o["components"]]
r = math.hypot(main["position"][0], main["position"][2])
assert mover["mapRadius"] > 0, "the scene set no map edge"
assert abs(r - mover["mapRadius"]) < 0.5, ("the island should rest on the edge", r, mover["mapRadius"])
PY
echo "scene flow steering ok"
