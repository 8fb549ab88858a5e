#pragma once
// Loads the shipped design records from the JSON files of a data folder (assets/data).
//
// Files, each a JSON object:
//   GoogleDataSync.json  {"spreadsheetId": text}                      the holder's settings
//   GameSettings.json    the fields of the global settings record
//   CombatSettings.json  the fields of the combat settings record
//   BulletData.json      {"bulletDatas": [projectile records]}
//   AnimalData.json      {"creatureDatas": [species records]}         species-list order
//   LevelData.json       {"levelDatas": [level records]}              level order
// Record fields carry the records' own names; a field left out takes the record's default.
// Species lists of a level name the enabled species: "Fox" or {"animalData": "Fox",
// "weight": 1, "amount": 0}; every list is expanded to one entry per species, in species order,
// with the unnamed ones disabled (weight 0), the shape a spreadsheet refill gives.
//
// Loading is strict: malformed JSON, an unknown field, a value of the wrong type, a name that
// refers to nothing, or a level the map layout cannot hold is one error naming the file, the
// record and the field, and nothing is loaded.
#include <memory>
#include <string>

#include "designdata/GoogleDataSync.h"

namespace content {

// Folder of the shipped records.
std::string ShippedDataFolder();

// Loads every record from `folder` into a new holder. Returns nullptr with `error` set on the
// first problem.
std::shared_ptr<game::GoogleDataSync> LoadDesignData(const std::string& folder, std::string& error);

// The records loaded by the game's setup step (nullptr before it ran or when it failed).
std::shared_ptr<game::GoogleDataSync> ShippedData();
void SetShippedData(std::shared_ptr<game::GoogleDataSync> data);

// Largest number of islands any outer orbit of `level` can be asked to hold, over every inner
// orbit draw; 0 when the level has no outer orbit.
int MaxOuterOrbitShare(const game::LevelData& level);

}  // namespace content
