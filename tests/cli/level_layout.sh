#!/bin/bash
# A designer's layout check: `arkisles --headless --level N --seed S --frames 1 --dump-state F`
# writes level N laid out, with the level record on top and every island's piece fields.
# Args: <arkisles binary> <build dir>
set -u
game="$1"
build="$2"
command -v python3 >/dev/null || exit 77
work="$build/cli-level-layout"
rm -rf "$work"
mkdir -p "$work"

"$game" --headless --level 10 --seed 7 --frames 1 --data-dir "$work/data" --dump-state "$work/state.json" \
  >"$work/out.txt" 2>&1
status=$?
if [ $status -ne 0 ]; then
  echo "arkisles exited with $status:"
  cat "$work/out.txt"
  exit 1
fi
# Release builds start from saved progress whatever --level says.
grep -q -- "--level is a development option" "$work/out.txt" && exit 77

python3 - "$work/state.json" <<'PY' || exit 1
import json, sys
snap = json.load(open(sys.argv[1]))
level = snap.get("levelData")
assert isinstance(level, dict), "no levelData object on top of the snapshot"
for key in ("levelName", "mapScale", "tutorial", "bossPower", "enemyIslandCount", "neutralIslandCount",
            "animalLogCount", "foodIslandCount", "enemyAmount", "allyAmount", "islandToPassLevelAmount"):
    assert key in level, "levelData lacks " + key
assert level["levelName"] == "Level 10", level["levelName"]
kinds = {}
bosses = 0
for o in snap["objects"]:
    # A floating log is its own rescue record; records on animal spots are not islands.
    piece = o["components"].get("IslandPiece")
    log = o["components"].get("IslandSave")
    if not piece and log and log["type"] == "Saving":
        piece = log
    if not piece:
        continue
    kinds[piece["type"]] = kinds.get(piece["type"], 0) + 1
    bosses += piece["isBossIsland"]
    assert piece["IslandScale"] > 0
    assert o["name"].rsplit("_", 1)[1].isdigit(), o["name"]
expected = {"Enemy": level["enemyIslandCount"], "Piece": level["neutralIslandCount"],
            "Saving": level["animalLogCount"], "Food": level["foodIslandCount"],
            "Coin": 2 * level["foodIslandCount"]}
assert kinds == expected, (kinds, expected)
assert bosses == (1 if level["bossPower"] > 0 else 0), bosses
PY

# The same seed gives the same layout.
"$game" --headless --level 10 --seed 7 --frames 1 --data-dir "$work/data" --dump-state "$work/again.json" \
  >/dev/null 2>&1 || exit 1
python3 - "$work/state.json" "$work/again.json" <<'PY' || exit 1
import json, sys
def islands(path):
    return [(o["name"], o["position"]) for o in json.load(open(path))["objects"] if "IslandPiece" in o["components"]]
assert islands(sys.argv[1]) == islands(sys.argv[2]), "one seed gave two layouts"
PY
echo "level layout ok"
