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
// Loading is strict: a file that is not a regular file or is over kMaxDesignFileBytes,
// malformed JSON, nesting deeper than 32, a key given twice in one object, an unknown field, a
// value of the wrong type or outside its field's range, a name that refers to nothing, or a
// level the map layout cannot hold is one error line naming the file, the record and the
// field, and nothing is loaded. The ranges are listed in the README ("Design data").
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "designdata/GoogleDataSync.h"

namespace content {

// The six files of a data folder, in the order they are read.
const std::array<const char*, 6>& DesignDataFiles();

// Largest design file read (the shipped ones are a few kilobytes).
constexpr size_t kMaxDesignFileBytes = 1 << 20;

// Folder of the records under an asset folder ("<assetFolder>/data"), and the shipped one
// (under the build's asset folder).
std::string DesignDataFolder(const std::string& assetFolder);
std::string ShippedDataFolder();

// Loads every record from `folder` into a new holder. Returns nullptr with `error` set on the
// first problem.
std::shared_ptr<game::GoogleDataSync> LoadDesignData(const std::string& folder, std::string& error);

// The same from file texts already in memory, keyed by file name ("LevelData.json"); `folder`
// only names the files in errors.
using DesignTexts = std::map<std::string, std::string>;
std::shared_ptr<game::GoogleDataSync> ParseDesignData(const DesignTexts& texts, const std::string& folder,
                                                      std::string& error);

// A copy of every record whose species lists point at the copy's own species. Named
// references (models, projectile templates) are copied as they are: copy records before
// they are resolved against a runtime's templates.
std::shared_ptr<game::GoogleDataSync> CopyDesignData(const game::GoogleDataSync& data);

// The records loaded by the game's setup step (nullptr before it ran or when it failed).
std::shared_ptr<game::GoogleDataSync> ShippedData();
void SetShippedData(std::shared_ptr<game::GoogleDataSync> data);

// Largest number of islands any outer orbit of `level` can be asked to hold, over every inner
// orbit draw; 0 when the level has no outer orbit.
int MaxOuterOrbitShare(const game::LevelData& level);

}  // namespace content
