#pragma once
// The design record of one projectile kind.
#include <string>

#include "designdata/Worksheet.h"

namespace game {

class BulletData : public Worksheet {
 public:
  std::string bulletName = "bullet";
  float projectileSpeed = 30.0f;

  using Worksheet::Parse;
  // Refills from worksheet "BulletData".
  void Parse(const SheetMap& sheets) override;
  // `projectileSpeed` from the first row whose "bulletName" is this record's name.
  void ParseData(const Sheet& sheet);
};

}  // namespace game
