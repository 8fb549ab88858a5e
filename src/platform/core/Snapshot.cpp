/*
 * Builds a JSON picture of the running game and writes it to a file. SceneSnapshot walks the
 * active scene's roots and then the survivors', and WriteObject recurses through the children,
 * appending to one flat array in which a parent precedes its children. Registered section writers
 * run last and add their own top-level keys.
 */
#include "platform/core/Snapshot.h"

#include <cmath>
#include <map>

#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// The map is created on first use, so a section can be registered before this file's own statics
// would be ready. Being a std::map, it runs the writers in key order.
std::map<std::string, std::function<Json()>>& Sections() {
  static std::map<std::string, std::function<Json()>> sections;
  return sections;
}

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

void WriteObject(const GameObject* go, Json& out) {
  Json o;
  o["id"] = go->GetInstanceID();
  Transform* parent = go->transform()->parent();
  o["parent"] = parent ? Json(parent->gameObject()->GetInstanceID()) : Json(nullptr);
  o["path"] = go->transform()->GetPath();
  o["name"] = go->name;
  o["tag"] = go->tag;
  o["layer"] = go->layer;
  o["active"] = go->activeInHierarchy();
  o["position"] = Vec(go->transform()->position());
  Vector3 f = go->transform()->forward();
  // An object facing straight up or down has no horizontal direction to take a heading from, so
  // its yaw is written as 0.
  o["yaw"] = (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) ? 0.0f : math::Heading(f);
  o["scale"] = Vec(go->transform()->lossyScale());
  Json comps = Json::object();
  for (const auto& c : go->components()) {
    // The transform is left out because its values are already written above.
    if (c.get() == go->transform() || !c->IsAlive()) continue;
    std::string key = c->ClassName();
    // JSON keys must be unique, so repeated classes get a number: two more components of class Foo
    // become Foo#2 and Foo#3.
    for (int n = 2; comps.contains(key); ++n) key = c->ClassName() + "#" + std::to_string(n);
    Json fields = Json::object();
    fields["enabled"] = c->enabled();
    c->WriteState(fields);
    comps[key] = std::move(fields);
  }
  o["components"] = std::move(comps);
  out.push_back(std::move(o));
  for (Transform* child : go->transform()->children()) WriteObject(child->gameObject(), out);
}
}  // namespace

void SetSnapshotSection(const std::string& key, std::function<Json()> writer) { Sections()[key] = std::move(writer); }
void ClearSnapshotSections() { Sections().clear(); }

Json PathOf(const Object* target) {
  const GameObject* go = dynamic_cast<const GameObject*>(target);
  // A dynamic_cast of null yields null, so an empty reference falls through both casts and becomes
  // JSON null.
  if (!go)
    if (const auto* c = dynamic_cast<const Component*>(target)) go = c->gameObject();
  return go ? Json(go->transform()->GetPath()) : Json(nullptr);
}

Json SceneSnapshot() {
  Json root;
  root["frame"] = Time::frameCount();
  root["time"] = Time::time();
  Json objects = Json::array();
  if (Runtime* rt = Runtime::Current()) {
    for (Scene* scene : {rt->activeScene(), rt->survivorScene()})
      for (GameObject* go : scene->GetRootGameObjects()) WriteObject(go, objects);
  }
  root["objects"] = std::move(objects);
  // Assigned after the built-in keys, so a section named "objects" would replace the object list.
  for (const auto& [key, writer] : Sections()) root[key] = writer();
  return root;
}

bool WriteSnapshot(const std::string& path, std::string& error) {
  std::string reason;
  if (WriteWholeFile(path, SceneSnapshot().dump(1) + '\n', reason)) return true;
  error = "cannot write the snapshot file \"" + path + "\": " + reason;
  return false;
}

}  // namespace platform
