#pragma once
// JSON snapshot of the live scenes, written by `--dump-state` and read by tests and tools.
//
// {"frame": int, "time": float, "objects": [{"id", "parent" (id or null), "path", "name", "tag",
//  "layer", "active" (in hierarchy), "position" (world), "yaw" (degrees), "scale" (world),
//  "components": {"ClassName": {"enabled": bool, ...fields from WriteState}}}], ...extra keys}
// Objects come in hierarchy order: the active scene's roots, then the survivors'.
#include <functional>
#include <string>

#include "platform/core/JsonFwd.h"

namespace platform {

class Object;

// Adds a top-level key to every snapshot (e.g. the current level's record).
void SetSnapshotSection(const std::string& key, std::function<Json()> writer);
void ClearSnapshotSections();

Json SceneSnapshot();

// How a snapshot writes a reference: the path of the referenced game object (of a component's
// or transform's object), or null for an empty reference.
Json PathOf(const Object* target);
// Writes the snapshot to `path`; false with a message in `error` when the file cannot be written.
bool WriteSnapshot(const std::string& path, std::string& error);

}  // namespace platform
