// The species models. Each builder places parts on "Body" in units of about one animal height;
// the coordinates were tuned by looking at the gallery from the game's camera angle.
#include "content/look/AnimalModels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "content/look/ModelKit.h"
#include "content/look/Palette.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Renderer.h"

namespace content::look {

namespace {

namespace p = palette;
using V = Vector3;

// Parts smaller than this (largest extent, model units) are left out of the far model.
constexpr float kFarMinPart = 0.1f;

// "Leg_L" for the limb on the -x side, "Leg_R" for the +x side.
std::string SideName(const char* limb, float side) { return std::string(limb) + (side < 0.0f ? "_L" : "_R"); }

// A limb of the close model: its own mesh on a pivot at the hip (or shoulder), so clips can
// swing it. The far model keeps its limbs merged and still.
struct Limb {
  // The name of the pivot node that BuildSpeciesModelOn creates under "Body". SwingLimbs finds
  // limbs by this name, so it has to be one of LimbNames() for the limb to move.
  std::string name;
  // In model coordinates, like the parts a builder passes in; the parts stored below are relative
  // to it.
  V hip;
  PartList parts;
};

// Where a builder is at the moment: Kit::limb opens an entry, Kit::part reads `current` to decide
// where a part goes. An index is kept rather than a pointer because `list` may move its elements
// when it grows.
struct Limbs {
  std::vector<Limb> list;
  int current = -1;  // the limb parts go to, or -1 for the body
};

// The tools handed to a species builder. The kit owns nothing: both pointers lead to lists that
// must outlive the build, and the const methods still write through them. Parts are given in model
// coordinates throughout, inside a limb as well.
struct Kit {
  PartList* parts;
  Team team;
  Limbs* limbs;
  // A part on "Body" in both models, or only in the close one when it is small.
  void part(const char* name, Shape s, const Color& c, V pos, V scale, V euler = V{0.0f}) const {
    // The largest extent decides, so a thin but long part stays in the far model: a chicken's leg
    // of 0.05 x 0.2 x 0.05 counts as 0.2 and is kept, a pig's nostril of 0.04 is close only. A
    // part of exactly 0.1, such as a comb ball, is kept.
    const float size = std::max({scale.x, scale.y, scale.z});
    part(name, s, c, pos, scale, euler, size >= kFarMinPart ? PartList::kBoth : PartList::kClose);
  }
  // The overload with explicit `levels` skips the size rule. Use it where a small part must
  // survive far away or a big one is not worth its triangles there.
  void part(const char* name, Shape s, const Color& c, V pos, V scale, V euler, uint8_t levels) const {
    // Outside a limb the part goes to the body list as it is, for whichever models `levels` names.
    if (limbs->current < 0) {
      parts->Add(name, s, c, pos, scale, euler, levels);
      return;
    }
    Limb& limb = limbs->list[static_cast<size_t>(limbs->current)];
    // The close copy is drawn on a pivot standing at the hip, so the hip is subtracted: a sheep's
    // leg centred at y 0.16 with its hip at 0.32 is stored at y -0.16. Without this the leg would
    // be raised by the hip's height a second time.
    if (levels & PartList::kClose) limb.parts.Add(name, s, c, pos - limb.hip, scale, euler, PartList::kClose);
    // The far model has no pivots, so its copy joins the body list in plain model coordinates.
    if (levels & PartList::kFar) parts->Add(name, s, c, pos, scale, euler, PartList::kFar);
  }
  // The parts `build` adds (in model coordinates) make the limb `name`, pivoting at `hip`.
  template <class F>
  void limb(const std::string& name, V hip, F&& build) const {
    // The limb must be in the list and `current` set before `build` runs, since the part calls
    // inside it look there.
    limbs->list.push_back(Limb{name, hip, {}});
    limbs->current = static_cast<int>(limbs->list.size()) - 1;
    build();
    // Back to the body, or the eyes and collar that follow would swing with the last leg. For the
    // same reason limbs can't be nested: an inner limb would leave the rest of the outer one's
    // parts on the body.
    limbs->current = -1;
  }
  // Eyes at +-x; the pupils look forward. Enemy eyes get a red glint. Far away an eye is one dark
  // dot: the face still reads, for a fraction of the triangles.
  void eyes(float x, float y, float z, float size) const {
    // Offsets are fractions of `size`, so the face keeps its look at any scale. With size 0.08 the
    // white reaches 0.04 forward of its centre, while the pupil, 0.048 wide and set 0.0256
    // forward, reaches 0.0496 and so shows in front of it.
    for (float sx : {-1.0f, 1.0f}) {
      part("Eye", Shape::Sphere, p::kEyeWhite, {sx * x, y, z}, V{size}, V{0.0f}, PartList::kClose);
      part("Pupil", Shape::Sphere, p::kPupil, {sx * x, y, z + size * 0.32f}, V{size * 0.6f}, V{0.0f}, PartList::kClose);
      // Levels are given by hand because the size rule would drop this dot: 0.85 x 0.08 is 0.068,
      // below kFarMinPart, and the far face would have no eyes.
      part("FarEye", Shape::Sphere, p::kPupil, {sx * x, y, z + size * 0.1f}, V{size * 0.85f}, V{0.0f}, PartList::kFar);
      if (team == Team::Enemy) {
        part("Glint", Shape::Sphere, p::kRed, {sx * x, y + size * 0.1f, z + size * 0.55f}, V{size * 0.22f}, V{0.0f},
             PartList::kClose);
        // Angry brows slant down towards the middle.
        part("Brow", Shape::Box, p::kBlack, {sx * x, y + size * 0.62f, z + size * 0.2f}, {size * 1.1f, size * 0.22f, size * 0.3f},
             {0.0f, 0.0f, sx * 28.0f}, PartList::kClose);
      } else {
        // The sideways shift is not multiplied by `sx`, so both highlights lie on the same side of
        // their pupils, like the reflection of one light, instead of mirroring each other.
        part("Glint", Shape::Sphere, p::kEyeWhite, {sx * x + size * 0.12f, y + size * 0.15f, z + size * 0.55f}, V{size * 0.2f},
             V{0.0f}, PartList::kClose);
      }
    }
  }
  // A cylinder from `a` to `b` with a ball at `b` hiding the joint: bent limbs and tails.
  void segment(const char* name, const Color& c, V a, V b, float thick) const {
    const V d = b - a;
    const float len = glm::length(d);
    // Points that coincide give no direction, and dividing by the length below would produce NaN
    // angles. Nothing is added then, not even the ball at `b`.
    if (len < 1e-5f) return;
    // A unit vector's y can still round to just past 1, where acos returns NaN, hence the clamp
    // below. For the buffalo's tail u is about (0, -0.92, -0.39): the tilt comes to about -157
    // degrees, which carries the up axis down and back, and the swing is 0.
    const V u = d / len;
    // Turn the cylinder's up axis onto u: tip it about x, then swing it about y.
    const float tilt = -std::acos(std::clamp(u.y, -1.0f, 1.0f)) * 57.2957795f;
    // The negative tilt leans the axis towards -z, so the swing is measured from -z, which is why
    // both arguments are negated. A nearly vertical segment has no heading; atan2 would turn
    // rounding noise into an arbitrary angle, so 0 is used.
    const float swing = std::abs(u.y) > 0.9999f ? 0.0f : std::atan2(-u.x, -u.z) * 57.2957795f;
    part(name, Shape::Cylinder, c, (a + b) * 0.5f, {thick, len, thick}, {tilt, swing, 0.0f});
    // Both parts follow the size rule separately: on a tail 0.46 long and 0.06 thick the cylinder
    // stays in the far model and the ball is left out.
    part(name, Shape::Sphere, c, b, V{thick});
  }
  // The collar tells the sides apart at any distance, so the far model keeps it whatever its size.
  void collar(float y, float z, float radius, float tilt = 0.0f) const {
    // The one place where the side picks the colour for all species; builders only say where the
    // neck is and how thick.
    const Color c = team == Team::Ally ? p::kAlly : p::kEnemy;
    part("Collar", Shape::Cylinder, c, {0.0f, y, z}, {radius * 2.0f, radius * 0.35f, radius * 2.0f}, {tilt, 0.0f, 0.0f},
         PartList::kBoth);
    part("Tag", Shape::Sphere, p::kGold, {0.0f, y - radius * 0.25f, z + radius * 0.95f}, V{radius * 0.45f}, V{0.0f},
         PartList::kClose);
  }
  // Four legs standing on y = 0, with the hips at `height`. A negative red in `hoof`, as in the
  // default, means no hooves; it is tested before the colour is used.
  void legs4(const Color& c, float x, float zFront, float zBack, float height, float thick,
             const Color& hoof = Color{-1.0f}) const {
    for (float sx : {-1.0f, 1.0f})
      for (float z : {zFront, zBack}) {
        // The exact comparison is sound because `z` is a copy of one of the two arguments. They
        // must differ, though: with equal values all four legs would be named as front ones. The
        // results, "Leg_FL" to "Leg_BR", are the names the clips look for.
        const std::string name = std::string(z == zFront ? "Leg_F" : "Leg_B") + (sx < 0.0f ? "L" : "R");
        limb(name, {sx * x, height, z}, [&] {
          // Centred at half the height, so the cylinder runs from the ground up to the hip and
          // swings about its top end.
          part("Leg", Shape::Cylinder, c, {sx * x, height * 0.5f, z}, {thick, height, thick});
          if (hoof.r >= 0.0f)
            part("Hoof", Shape::Cylinder, hoof, {sx * x, height * 0.08f, z}, {thick * 1.1f, height * 0.16f, thick * 1.1f},
                 V{0.0f}, PartList::kClose);
        });
      }
  }
  // Rings around an ellipsoid body (stripes), sized to its cross-section at each z.
  // Every other one is on the far model too: fewer stripes still say "striped".
  void stripes(V centre, V bodyScale, const std::vector<float>& zs, const Color& c, float width) const {
    // `zs` are distances from the body's centre along its length. The parity test below goes by
    // the position in this list, so a skipped stripe still counts and reordering the values
    // changes which ones the far model keeps.
    for (size_t i = 0; i < zs.size(); ++i) {
      const float z = zs[i];
      // The ellipsoid's cross-section shrinks with the square root of 1 - (z / half length)^2. On
      // the zebra, half length 0.475, a stripe at z -0.38 gives a ratio of 0.8, k = 0.36 and a
      // root of 0.6: 60% of the body's full width and height there.
      float k = 1.0f - (z / (bodyScale.z * 0.5f)) * (z / (bodyScale.z * 0.5f));
      // Near the tips a ring would be a mere dot, and beyond the body k is negative, which the
      // square root below can't take.
      if (k <= 0.05f) continue;
      // 3% over the skin, or the stripe would lie exactly in the body's surface and not show.
      float f = std::sqrt(k) * 1.03f;
      part("Stripe", Shape::Sphere, c, {centre.x, centre.y, centre.z + z}, {bodyScale.x * f, bodyScale.y * f, width}, V{0.0f},
           i % 2 == 0 ? PartList::kBoth : PartList::kClose);
    }
  }
};

// The layout used by the builders here: y is the height above the ground, +z is forward, and pairs
// are mirrored by a factor of -1 or +1 on x. Feet end at y = 0, here by a foot 0.02 high centred
// at 0.01.
void Chicken(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kWhite, {0, 0.38f, 0}, {0.5f, 0.45f, 0.56f});
  k.part("Tail", Shape::Sphere, p::kOffWhite, {0, 0.55f, -0.26f}, {0.2f, 0.32f, 0.16f}, {-30, 0, 0});
  for (float s : {-1.0f, 1.0f}) k.part("Wing", Shape::Sphere, p::kOffWhite, {s * 0.24f, 0.4f, -0.02f}, {0.1f, 0.28f, 0.38f});
  k.part("Head", Shape::Sphere, p::kWhite, {0, 0.7f, 0.2f}, V{0.32f});
  // Three balls from back to front, the middle one 0.03 higher, so the comb has a peak.
  for (int i = 0; i < 3; ++i) k.part("Comb", Shape::Sphere, p::kRed, {0, 0.88f + (i == 1 ? 0.03f : 0.0f), 0.12f + 0.07f * i}, V{0.1f});
  k.part("Beak", Shape::Cone, p::kBeak, {0, 0.67f, 0.39f}, {0.11f, 0.16f, 0.11f}, {90, 0, 0});
  k.part("Wattle", Shape::Sphere, p::kRed, {0, 0.58f, 0.34f}, {0.06f, 0.11f, 0.06f});
  for (float s : {-1.0f, 1.0f})
    k.limb(SideName("Leg", s), {s * 0.1f, 0.2f, 0.0f}, [&] {
      k.part("Leg", Shape::Cylinder, p::kOrange, {s * 0.1f, 0.1f, 0.0f}, {0.05f, 0.2f, 0.05f});
      k.part("Foot", Shape::Box, p::kOrange, {s * 0.1f, 0.01f, 0.05f}, {0.1f, 0.02f, 0.14f});
    });
  k.eyes(0.1f, 0.74f, 0.31f, 0.08f);
  k.collar(0.56f, 0.15f, 0.14f, -20.0f);
}

void Sheep(const Kit& k) {
  k.part("Wool", Shape::Sphere, p::kWhite, {0, 0.5f, 0}, {0.72f, 0.58f, 0.92f});
  const V puffs[] = {{0.22f, 0.66f, 0.22f}, {-0.22f, 0.66f, 0.22f}, {0.22f, 0.66f, -0.22f}, {-0.22f, 0.66f, -0.22f},
                     {0, 0.8f, 0}, {0, 0.55f, -0.4f}, {0.3f, 0.45f, 0}, {-0.3f, 0.45f, 0}};
  for (const V& q : puffs) k.part("Puff", Shape::Sphere, p::kOffWhite, q, V{0.38f});
  k.part("Head", Shape::Sphere, p::kGreyDark, {0, 0.62f, 0.5f}, {0.32f, 0.36f, 0.4f});
  // At 0.24 the size rule would keep this on the far model, so it is held to the close one by
  // hand.
  k.part("Tuft", Shape::Sphere, p::kWhite, {0, 0.82f, 0.47f}, V{0.24f}, V{0.0f}, PartList::kClose);
  for (float s : {-1.0f, 1.0f}) k.part("Ear", Shape::Sphere, p::kGreyDark, {s * 0.21f, 0.68f, 0.45f}, {0.22f, 0.07f, 0.11f}, {0, 0, s * -15});
  k.legs4(p::kGreyDark, 0.2f, 0.26f, -0.26f, 0.32f, 0.1f);
  k.eyes(0.1f, 0.68f, 0.66f, 0.08f);
  k.collar(0.5f, 0.4f, 0.18f, -25.0f);
}

// Besides being a species of its own, this is the model MeshesOf uses for a name without a
// builder.
void Pig(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kPink, {0, 0.45f, 0}, {0.66f, 0.56f, 0.92f});
  k.part("Head", Shape::Sphere, p::kPink, {0, 0.56f, 0.48f}, V{0.5f});
  // Scale works along the part's own axes before the rotation. Turned 90 degrees about x, the
  // cylinder's 0.1 of height becomes its depth, so the front face is at z 0.81, where the nostrils
  // sit.
  k.part("Snout", Shape::Cylinder, p::kPinkDark, {0, 0.5f, 0.76f}, {0.24f, 0.1f, 0.2f}, {90, 0, 0});
  for (float s : {-1.0f, 1.0f}) {
    k.part("Nostril", Shape::Sphere, p::kBrownDark, {s * 0.05f, 0.5f, 0.81f}, V{0.04f});
    k.part("Ear", Shape::Cone, p::kPinkDark, {s * 0.17f, 0.83f, 0.44f}, {0.18f, 0.2f, 0.08f}, {25, 0, s * -25});
  }
  k.legs4(p::kPink, 0.2f, 0.28f, -0.28f, 0.26f, 0.13f, p::kPinkDark);
  k.part("Tail", Shape::Sphere, p::kPinkDark, {0, 0.58f, -0.47f}, V{0.1f});
  k.eyes(0.12f, 0.64f, 0.69f, 0.07f);
  k.collar(0.42f, 0.3f, 0.24f, -10.0f);
}

// Fox and wolf share this body. `size` multiplies positions as well as extents, so the feet stay
// on the ground at any size, and the size rule for the far model sees the scaled extents. `fox`
// chooses the tail, the colours of snout and ear tips, and whether there is a mane.
void Canine(const Kit& k, const Color& fur, const Color& light, const Color& legs, float size, bool fox) {
  auto s = [&](float v) { return v * size; };
  k.part("Torso", Shape::Sphere, fur, {0, s(0.45f), 0}, {s(0.42f), s(0.4f), s(0.82f)});
  k.part("Chest", Shape::Sphere, light, {0, s(0.46f), s(0.3f)}, {s(0.32f), s(0.32f), s(0.26f)});
  k.part("Head", Shape::Sphere, fur, {0, s(0.7f), s(0.44f)}, {s(0.42f), s(0.38f), s(0.4f)});
  k.part("Snout", Shape::Cone, fox ? fur : light, {0, s(0.64f), s(0.7f)}, {s(0.2f), s(0.32f), s(0.18f)}, {90, 0, 0});
  k.part("Nose", Shape::Sphere, p::kBlack, {0, s(0.65f), s(0.87f)}, V{s(0.07f)});
  for (float sx : {-1.0f, 1.0f}) {
    k.part("Cheek", Shape::Sphere, light, {sx * s(0.12f), s(0.62f), s(0.56f)}, V{s(0.17f)});
    k.part("Ear", Shape::Cone, fur, {sx * s(0.13f), s(0.94f), s(0.4f)}, {s(0.15f), s(0.28f), s(0.1f)}, {0, 0, sx * -10});
    k.part("EarTip", Shape::Cone, fox ? p::kBlack : light, {sx * s(0.135f), s(1.05f), s(0.4f)}, {s(0.07f), s(0.1f), s(0.05f)}, {0, 0, sx * -10});
  }
  if (fox) {
    // The brush droops behind: raised, it would stand up the screen like a flag.
    k.part("Tail", Shape::Sphere, fur, {0, s(0.5f), s(-0.62f)}, {s(0.26f), s(0.26f), s(0.62f)}, {-25, 0, 0});
    // Placed at the rear end of the tail: half its length, 0.31, turned by -25 degrees goes 0.13
    // down and 0.28 back from (0.5, -0.62), which gives about (0.37, -0.9). Move it along when the
    // tail's angle or length changes.
    k.part("TailTip", Shape::Sphere, p::kWhite, {0, s(0.37f), s(-0.9f)}, V{s(0.2f)});
  } else {
    k.part("Tail", Shape::Sphere, fur, {0, s(0.4f), s(-0.56f)}, {s(0.2f), s(0.2f), s(0.55f)}, {-30, 0, 0});
    k.part("Mane", Shape::Sphere, light, {0, s(0.62f), s(0.26f)}, {s(0.46f), s(0.36f), s(0.3f)});
  }
  k.legs4(legs, s(0.14f), s(0.25f), s(-0.25f), s(0.3f), s(0.09f));
  k.eyes(s(0.1f), s(0.76f), s(0.58f), s(0.07f));
  k.collar(s(0.56f), s(0.32f), s(0.17f), -30.0f);
}

void Fox(const Kit& k) { Canine(k, p::kFox, p::kWhite, p::kBlack, 1.0f, true); }
void Wolf(const Kit& k) { Canine(k, p::kGrey, p::kGreyLight, p::kGreyDark, 1.18f, false); }

void Buffalo(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kBrownDark, {0, 0.65f, 0}, {0.9f, 0.8f, 1.3f});
  k.part("Hump", Shape::Sphere, p::kBrown, {0, 0.95f, 0.28f}, {0.84f, 0.62f, 0.72f});
  k.part("Head", Shape::Sphere, p::kBrownDark, {0, 0.66f, 0.74f}, V{0.52f});
  k.part("Muzzle", Shape::Sphere, p::kGreyDark, {0, 0.56f, 0.97f}, {0.36f, 0.26f, 0.22f});
  for (float s : {-1.0f, 1.0f}) {
    // The roll of 68 degrees, signed by side, lays each cone outwards. Its inner end comes to
    // about x 0.15, y 0.81, inside the ball added next, which hides the joint with the head.
    k.part("Horn", Shape::Cone, p::kIvory, {s * 0.36f, 0.9f, 0.72f}, {0.15f, 0.46f, 0.15f}, {0, 0, s * -68});
    k.part("HornBase", Shape::Sphere, p::kIvory, {s * 0.2f, 0.86f, 0.72f}, V{0.16f});
  }
  k.legs4(p::kBrownDark, 0.3f, 0.4f, -0.4f, 0.42f, 0.18f, p::kBlack);
  k.segment("Tail", p::kBrownDark, {0, 0.8f, -0.6f}, {0, 0.38f, -0.78f}, 0.06f);
  // Just past the lower end of the segment above, so the two have to be moved together.
  k.part("TailTuft", Shape::Sphere, p::kBlack, {0, 0.36f, -0.79f}, {0.11f, 0.16f, 0.11f});
  k.eyes(0.2f, 0.76f, 0.9f, 0.08f);
  k.collar(0.66f, 0.55f, 0.3f, -20.0f);
}

void Rhino(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kRhino, {0, 0.6f, 0}, {0.86f, 0.74f, 1.3f});
  k.part("Head", Shape::Sphere, p::kRhino, {0, 0.58f, 0.72f}, {0.5f, 0.46f, 0.62f});
  // The big front horn on the snout, swept up and forward, and a short one behind it.
  k.part("Horn", Shape::Cone, p::kIvory, {0, 0.98f, 1.02f}, {0.24f, 0.62f, 0.24f}, {22, 0, 0});
  // The front horn is placed by its middle; with a tilt of 22 degrees its lower end lies at about
  // y 0.69, z 0.90, and this flat ball covers it.
  k.part("HornBase", Shape::Sphere, p::kIvory, {0, 0.74f, 0.96f}, {0.22f, 0.14f, 0.22f});
  k.part("Horn2", Shape::Cone, p::kIvory, {0, 0.92f, 0.78f}, {0.15f, 0.32f, 0.15f}, {12, 0, 0});
  for (float s : {-1.0f, 1.0f}) k.part("Ear", Shape::Cone, p::kRhinoDark, {s * 0.17f, 0.88f, 0.54f}, {0.11f, 0.2f, 0.07f}, {0, 0, s * -15});
  k.part("Plate", Shape::Sphere, p::kRhinoDark, {0, 0.86f, 0.2f}, {0.7f, 0.3f, 0.5f});
  k.legs4(p::kRhino, 0.28f, 0.4f, -0.4f, 0.42f, 0.22f, p::kRhinoDark);
  k.eyes(0.21f, 0.66f, 0.86f, 0.065f);
  k.collar(0.62f, 0.5f, 0.28f, -15.0f);
}

// Cheetah and tiger share this body. `size` scales everything, while `tiger` picks the proportions
// at size 1 and swaps the spots and tear marks for stripes.
void BigCat(const Kit& k, const Color& fur, float size, bool tiger) {
  auto s = [&](float v) { return v * size; };
  const V torso{s(tiger ? 0.46f : 0.38f), s(tiger ? 0.44f : 0.36f), s(0.95f)};
  const V centre{0, s(0.56f), 0};
  k.part("Torso", Shape::Sphere, fur, centre, torso);
  k.part("Belly", Shape::Sphere, p::kWhite, {0, s(0.5f), 0}, {torso.x * 0.8f, torso.y * 0.72f, torso.z * 0.85f});
  if (tiger) {
    // Positions and torso are scaled alike, so the ratio inside `stripes` does not depend on
    // `size`. The outermost stripe, 0.36 of a half length of 0.475, gives k of about 0.43, well
    // clear of the cut-off.
    k.stripes(centre, torso, {s(-0.36f), s(-0.22f), s(-0.08f), s(0.06f), s(0.2f)}, p::kBlack, s(0.05f));
  } else {
    // Given at size 1 and scaled when placed. The order matters: the far model takes the even
    // entries, six of these twelve, so neighbours in the list should not be neighbours on the
    // coat.
    const V spots[] = {{0.1f, 0.72f, 0.25f}, {-0.12f, 0.71f, 0.1f}, {0.05f, 0.74f, -0.05f}, {-0.06f, 0.73f, -0.25f},
                       {0.12f, 0.7f, -0.3f}, {0.16f, 0.64f, 0.05f}, {-0.16f, 0.64f, -0.1f}, {0.0f, 0.73f, 0.1f},
                       {-0.1f, 0.7f, 0.3f}, {0.16f, 0.62f, 0.28f}, {-0.17f, 0.62f, 0.2f}, {0.07f, 0.72f, -0.38f}};
    // Spots are what tells a cheetah from a yellow dog, so the far model keeps every other one.
    for (size_t i = 0; i < std::size(spots); ++i)
      k.part("Spot", Shape::Sphere, p::kBrownDark, {s(spots[i].x), s(spots[i].y), s(spots[i].z)}, {s(0.08f), s(0.035f), s(0.08f)},
             V{0.0f}, i % 2 == 0 ? PartList::kBoth : PartList::kClose);
  }
  k.part("Head", Shape::Sphere, fur, {0, s(0.76f), s(0.56f)}, V{s(tiger ? 0.42f : 0.34f)});
  k.part("Muzzle", Shape::Sphere, p::kWhite, {0, s(0.69f), s(tiger ? 0.74f : 0.7f)}, {s(0.22f), s(0.15f), s(0.14f)});
  k.part("Nose", Shape::Sphere, p::kPinkDark, {0, s(0.73f), s(tiger ? 0.8f : 0.76f)}, V{s(0.06f)});
  for (float sx : {-1.0f, 1.0f}) {
    k.part("Ear", Shape::Sphere, fur, {sx * s(0.13f), s(tiger ? 0.96f : 0.92f), s(0.52f)}, {s(0.12f), s(0.12f), s(0.06f)});
    if (!tiger) k.part("Tear", Shape::Box, p::kBlack, {sx * s(0.07f), s(0.72f), s(0.7f)}, {s(0.02f), s(0.1f), s(0.02f)}, {0, 0, sx * 10});
  }
  if (tiger) {
    k.part("HeadStripe", Shape::Box, p::kBlack, {0, s(0.97f), s(0.56f)}, {s(0.05f), s(0.02f), s(0.2f)}, V{0.0f}, PartList::kClose);
    for (float sx : {-1.0f, 1.0f})
      k.part("CheekStripe", Shape::Box, p::kBlack, {sx * s(0.2f), s(0.76f), s(0.6f)}, {s(0.05f), s(0.03f), s(0.12f)}, V{0.0f},
             PartList::kClose);
  }
  k.legs4(fur, s(0.13f), s(0.32f), s(-0.3f), s(tiger ? 0.38f : 0.44f), s(tiger ? 0.12f : 0.08f));
  // The tail droops from the rump, sweeps low to one side and lifts a little at the black tip:
  // it reads as a tail from any heading, never as a stick pointing up the screen.
  // Allies and enemies curl to opposite sides, so a pair facing each other never tangles.
  const float side = k.team == Team::Ally ? 1.0f : -1.0f;
  // A chain from the rump at height 0.58 through 0.24 and 0.12 up to 0.2. Consecutive segments
  // share a point, and the ball at the end of each one fills the bend.
  const V a{0, s(0.58f), s(-0.38f)}, b{0, s(0.24f), s(-0.62f)}, c{side * s(0.22f), s(0.12f), s(-0.86f)},
      d{side * s(0.38f), s(0.2f), s(-0.94f)};
  // The thickness also decides about the joint balls far away: the tiger's come to 0.09 x 1.15 =
  // 0.1035 and are kept, the cheetah's, at 0.075, are close only.
  const float thick = s(tiger ? 0.09f : 0.075f);
  k.segment("Tail", fur, a, b, thick);
  k.segment("Tail", fur, b, c, thick);
  k.segment("TailTip", p::kBlack, c, d, thick * 1.1f);
  k.eyes(s(0.09f), s(0.8f), s(0.7f), s(0.065f));
  k.collar(s(0.62f), s(0.42f), s(0.16f), -25.0f);
}

void Cheetah(const Kit& k) { BigCat(k, p::kCheetah, 1.0f, false); }
void Tiger(const Kit& k) { BigCat(k, p::kOrange, 1.15f, true); }

void Elephant(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kGrey, {0, 0.95f, 0}, {1.1f, 1.0f, 1.4f});
  k.part("Head", Shape::Sphere, p::kGrey, {0, 1.15f, 0.74f}, {0.76f, 0.76f, 0.7f});
  for (float s : {-1.0f, 1.0f}) {
    k.part("Ear", Shape::Sphere, p::kGreyLight, {s * 0.5f, 1.18f, 0.6f}, {0.12f, 0.74f, 0.62f}, {0, s * 25, 0});
    // Held to the close model despite its size; far away the plain ear is enough for the outline.
    k.part("EarInner", Shape::Sphere, p::kPink, {s * 0.53f, 1.16f, 0.64f}, {0.06f, 0.52f, 0.42f}, {0, s * 25, 0}, PartList::kClose);
    k.part("Tusk", Shape::Cone, p::kIvory, {s * 0.16f, 0.84f, 1.05f}, {0.09f, 0.32f, 0.09f}, {70, 0, 0});
  }
  k.part("Trunk1", Shape::Cylinder, p::kGrey, {0, 0.95f, 1.05f}, {0.22f, 0.36f, 0.22f}, {30, 0, 0});
  k.part("Trunk2", Shape::Cylinder, p::kGrey, {0, 0.68f, 1.16f}, {0.18f, 0.32f, 0.18f}, {8, 0, 0});
  k.part("Trunk3", Shape::Cylinder, p::kGrey, {0, 0.45f, 1.22f}, {0.15f, 0.24f, 0.15f}, {-15, 0, 0});
  k.legs4(p::kGrey, 0.34f, 0.44f, -0.44f, 0.62f, 0.32f, p::kGreyLight);
  k.segment("Tail", p::kGreyDark, {0, 1.02f, -0.66f}, {0, 0.58f, -0.82f}, 0.06f);
  k.part("TailTuft", Shape::Sphere, p::kBlack, {0, 0.56f, -0.83f}, {0.1f, 0.14f, 0.1f});
  k.eyes(0.26f, 1.26f, 1.0f, 0.085f);
  k.collar(0.95f, 0.6f, 0.38f, -20.0f);
}

void Gorilla(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kBlack, {0, 0.78f, 0}, {0.82f, 0.82f, 0.62f});
  k.part("Chest", Shape::Sphere, p::kGreyDark, {0, 0.76f, 0.2f}, {0.56f, 0.56f, 0.3f});
  k.part("Head", Shape::Sphere, p::kBlack, {0, 1.22f, 0.12f}, {0.48f, 0.46f, 0.46f});
  k.part("Face", Shape::Sphere, p::kGrey, {0, 1.16f, 0.3f}, {0.34f, 0.3f, 0.16f});
  k.part("BrowRidge", Shape::Box, p::kBlack, {0, 1.31f, 0.3f}, {0.38f, 0.08f, 0.1f});
  for (float s : {-1.0f, 1.0f}) {
    // The gorilla knuckle-walks: its arms swing like front legs.
    k.limb(SideName("Arm", s), {s * 0.44f, 0.96f, 0.16f}, [&] {
      k.part("Arm", Shape::Capsule, p::kBlack, {s * 0.5f, 0.56f, 0.16f}, {0.22f, 0.9f, 0.22f}, {0, 0, s * 10});
      k.part("Hand", Shape::Sphere, p::kGreyDark, {s * 0.56f, 0.12f, 0.2f}, V{0.22f});
    });
    k.limb(SideName("Leg", s), {s * 0.2f, 0.4f, -0.06f}, [&] {
      k.part("Leg", Shape::Capsule, p::kBlack, {s * 0.2f, 0.22f, -0.06f}, {0.24f, 0.44f, 0.24f});
    });
  }
  k.eyes(0.08f, 1.21f, 0.37f, 0.065f);
  k.collar(0.98f, 0.18f, 0.26f, 0.0f);
}

void Owl(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kOwl, {0, 0.45f, 0}, {0.56f, 0.72f, 0.5f});
  k.part("Belly", Shape::Sphere, p::kOwlLight, {0, 0.42f, 0.12f}, {0.42f, 0.52f, 0.3f});
  k.part("Head", Shape::Sphere, p::kOwl, {0, 0.84f, 0}, {0.56f, 0.44f, 0.48f});
  for (float s : {-1.0f, 1.0f}) {
    k.part("EyeDisc", Shape::Sphere, p::kOwlLight, {s * 0.13f, 0.86f, 0.2f}, {0.26f, 0.26f, 0.1f});
    // The owl draws its own eyes instead of calling `eyes`, so the sign of an enemy has to be
    // repeated here. At 0.16 the iris is also on the far model, while the pupil, 0.09, is not.
    k.part("Iris", Shape::Sphere, k.team == Team::Enemy ? p::kRed : p::kOrange, {s * 0.13f, 0.86f, 0.25f}, {0.16f, 0.16f, 0.04f});
    k.part("Pupil", Shape::Sphere, p::kPupil, {s * 0.13f, 0.86f, 0.27f}, {0.09f, 0.09f, 0.03f});
    k.part("Tuft", Shape::Cone, p::kBrownDark, {s * 0.18f, 1.08f, 0.0f}, {0.1f, 0.22f, 0.08f}, {0, 0, s * -18});
    k.part("Wing", Shape::Sphere, p::kBrown, {s * 0.28f, 0.45f, -0.02f}, {0.13f, 0.52f, 0.36f});
    k.limb(SideName("Leg", s), {s * 0.1f, 0.1f, 0.06f},
           [&] { k.part("Foot", Shape::Sphere, p::kBeak, {s * 0.1f, 0.05f, 0.08f}, {0.1f, 0.06f, 0.12f}); });
    if (k.team == Team::Enemy)
      k.part("Brow", Shape::Box, p::kBlack, {s * 0.13f, 1.0f, 0.26f}, {0.2f, 0.04f, 0.04f}, {0, 0, s * 25});
  }
  k.part("Beak", Shape::Cone, p::kBeak, {0, 0.76f, 0.26f}, {0.08f, 0.15f, 0.08f}, {160, 0, 0});
  k.collar(0.62f, 0.04f, 0.24f, 0.0f);
}

// There is no limb in this model, so the limb tracks of the clips have nothing to turn and only
// the motion of the whole body shows.
void Snake(const Kit& k) {
  const int n = 8;
  for (int i = 0; i < n; ++i) {
    // Runs from 0 at the tail to 1 at the neck. Over it z goes from -0.7 to 0.3, the body thickens
    // from 0.16 to 0.26, and x follows almost one full wave, since 6 is a little less than a whole
    // turn in radians.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float z = -0.7f + t * 1.0f;
    float x = 0.22f * std::sin(t * 6.0f);
    float r = 0.16f + 0.1f * t;
    k.part("Coil", Shape::Sphere, i % 2 == 0 ? p::kSnake : p::kSnakeBelly, {x, r * 0.5f + 0.04f, z}, {r * 1.3f, r, r * 1.3f});
  }
  k.part("Neck", Shape::Sphere, p::kSnake, {0, 0.3f, 0.42f}, V{0.24f});
  k.part("Neck2", Shape::Sphere, p::kSnakeBelly, {0, 0.45f, 0.52f}, V{0.2f});
  k.part("Head", Shape::Sphere, p::kSnake, {0, 0.56f, 0.66f}, {0.32f, 0.22f, 0.4f});
  k.part("Tongue", Shape::Box, p::kRed, {0, 0.52f, 0.92f}, {0.03f, 0.01f, 0.16f});
  for (float s : {-1.0f, 1.0f}) k.part("Fork", Shape::Box, p::kRed, {s * 0.02f, 0.52f, 1.0f}, {0.02f, 0.01f, 0.06f}, {0, s * 25, 0});
  k.eyes(0.1f, 0.63f, 0.76f, 0.08f);
  k.collar(0.38f, 0.47f, 0.13f, -40.0f);
}

void Zebra(const Kit& k) {
  const V torso{0.46f, 0.46f, 0.95f}, centre{0, 0.74f, 0};
  k.part("Torso", Shape::Sphere, p::kWhite, centre, torso);
  k.stripes(centre, torso, {-0.38f, -0.26f, -0.14f, -0.02f, 0.1f, 0.22f}, p::kBlack, 0.055f);
  k.part("Neck", Shape::Cylinder, p::kWhite, {0, 0.98f, 0.42f}, {0.22f, 0.46f, 0.22f}, {30, 0, 0});
  k.part("Mane", Shape::Box, p::kBlack, {0, 1.1f, 0.36f}, {0.07f, 0.14f, 0.42f}, {30, 0, 0});
  // At 0.235 across against the neck's 0.22, the rings stand slightly proud of it. They share the
  // neck's tilt of 30 degrees and would cut through it at another angle.
  for (float z : {0.34f, 0.46f}) k.part("NeckStripe", Shape::Cylinder, p::kBlack, {0, 0.92f + (z - 0.34f), z + 0.06f}, {0.235f, 0.04f, 0.235f}, {30, 0, 0});
  k.part("Head", Shape::Sphere, p::kWhite, {0, 1.18f, 0.62f}, {0.22f, 0.24f, 0.46f}, {30, 0, 0});
  k.part("Muzzle", Shape::Sphere, p::kBlack, {0, 1.04f, 0.8f}, {0.2f, 0.18f, 0.18f});
  for (float s : {-1.0f, 1.0f}) k.part("Ear", Shape::Cone, p::kWhite, {s * 0.08f, 1.36f, 0.54f}, {0.07f, 0.17f, 0.05f}, {0, 0, s * -15});
  k.legs4(p::kWhite, 0.15f, 0.3f, -0.3f, 0.52f, 0.09f, p::kBlack);
  k.segment("Tail", p::kWhite, {0, 0.8f, -0.42f}, {0, 0.48f, -0.58f}, 0.045f);
  k.part("TailTuft", Shape::Sphere, p::kBlack, {0, 0.44f, -0.59f}, {0.09f, 0.15f, 0.09f});
  k.eyes(0.1f, 1.2f, 0.7f, 0.055f);
  k.collar(0.86f, 0.32f, 0.14f, -30.0f);
}

void Gazelle(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kTan, {0, 0.64f, 0}, {0.36f, 0.34f, 0.76f});
  k.part("Belly", Shape::Sphere, p::kWhite, {0, 0.57f, 0}, {0.3f, 0.22f, 0.66f});
  for (float s : {-1.0f, 1.0f}) k.part("Flank", Shape::Sphere, p::kBrownDark, {s * 0.16f, 0.6f, 0}, {0.04f, 0.06f, 0.6f});
  k.part("Neck", Shape::Cylinder, p::kTan, {0, 0.86f, 0.32f}, {0.14f, 0.36f, 0.14f}, {25, 0, 0});
  k.part("Head", Shape::Sphere, p::kTan, {0, 1.03f, 0.45f}, {0.18f, 0.18f, 0.32f}, {20, 0, 0});
  for (float s : {-1.0f, 1.0f}) {
    k.part("Horn", Shape::Cone, p::kBrownDark, {s * 0.055f, 1.24f, 0.34f}, {0.06f, 0.36f, 0.06f}, {-32, 0, s * 8});
    k.part("Ear", Shape::Sphere, p::kTan, {s * 0.11f, 1.1f, 0.4f}, {0.12f, 0.05f, 0.06f}, {0, 0, s * -20});
  }
  k.legs4(p::kTan, 0.11f, 0.25f, -0.25f, 0.48f, 0.05f, p::kBlack);
  k.part("Tail", Shape::Sphere, p::kWhite, {0, 0.7f, -0.38f}, {0.08f, 0.12f, 0.06f});
  k.eyes(0.08f, 1.06f, 0.52f, 0.048f);
  k.collar(0.74f, 0.27f, 0.1f, -30.0f);
}

void Donkey(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kDonkey, {0, 0.62f, 0}, {0.5f, 0.48f, 0.92f});
  k.part("Belly", Shape::Sphere, p::kGreyLight, {0, 0.55f, 0}, {0.42f, 0.34f, 0.78f});
  k.part("Neck", Shape::Cylinder, p::kDonkey, {0, 0.84f, 0.38f}, {0.24f, 0.36f, 0.24f}, {30, 0, 0});
  k.part("Mane", Shape::Box, p::kBrownDark, {0, 0.96f, 0.32f}, {0.06f, 0.1f, 0.34f}, {30, 0, 0});
  k.part("Head", Shape::Sphere, p::kDonkey, {0, 0.98f, 0.56f}, {0.25f, 0.27f, 0.46f}, {30, 0, 0});
  k.part("Muzzle", Shape::Sphere, p::kGreyLight, {0, 0.86f, 0.76f}, {0.23f, 0.2f, 0.2f});
  for (float s : {-1.0f, 1.0f}) {
    k.part("Ear", Shape::Sphere, p::kDonkey, {s * 0.1f, 1.26f, 0.46f}, {0.09f, 0.44f, 0.07f}, {-10, 0, s * -14});
    // About 0.19 up the ear's tilted axis from its centre, close to its end at 0.22: that moves x
    // from 0.1 to 0.145 and z from 0.46 to 0.43. The angles must stay equal to the ear's.
    k.part("EarTip", Shape::Sphere, p::kBrownDark, {s * 0.145f, 1.44f, 0.43f}, {0.06f, 0.1f, 0.05f}, {-10, 0, s * -14});
  }
  k.legs4(p::kDonkey, 0.16f, 0.3f, -0.3f, 0.42f, 0.1f, p::kBrownDark);
  k.segment("Tail", p::kDonkey, {0, 0.66f, -0.42f}, {0, 0.36f, -0.56f}, 0.05f);
  k.part("TailTuft", Shape::Sphere, p::kBrownDark, {0, 0.33f, -0.57f}, {0.09f, 0.14f, 0.09f});
  k.eyes(0.11f, 1.01f, 0.64f, 0.055f);
  k.collar(0.76f, 0.33f, 0.15f, -30.0f);
}

void Ostrich(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kBlack, {0, 0.86f, 0}, {0.62f, 0.52f, 0.78f});
  k.part("TailPuff", Shape::Sphere, p::kWhite, {0, 0.96f, -0.36f}, {0.42f, 0.3f, 0.22f});
  for (float s : {-1.0f, 1.0f}) {
    k.part("WingTip", Shape::Sphere, p::kWhite, {s * 0.3f, 0.84f, -0.12f}, {0.1f, 0.2f, 0.36f});
    k.limb(SideName("Leg", s), {s * 0.14f, 0.72f, 0.0f}, [&] {
      k.part("Thigh", Shape::Sphere, p::kPink, {s * 0.14f, 0.62f, 0.0f}, {0.17f, 0.26f, 0.17f});
      k.part("Leg", Shape::Cylinder, p::kPinkDark, {s * 0.14f, 0.27f, 0.02f}, {0.06f, 0.52f, 0.06f});
      k.part("Foot", Shape::Box, p::kPinkDark, {s * 0.14f, 0.02f, 0.08f}, {0.1f, 0.04f, 0.18f});
    });
  }
  k.part("Neck", Shape::Cylinder, p::kPink, {0, 1.32f, 0.22f}, {0.09f, 0.72f, 0.09f}, {10, 0, 0});
  // At the top of the neck: half of 0.72 along a tilt of 10 degrees leads from (1.32, 0.22) to
  // about (1.67, 0.28).
  k.part("Head", Shape::Sphere, p::kGreyLight, {0, 1.68f, 0.28f}, V{0.18f});
  k.part("Beak", Shape::Cone, p::kBeak, {0, 1.66f, 0.41f}, {0.08f, 0.15f, 0.07f}, {90, 0, 0});
  k.eyes(0.065f, 1.71f, 0.34f, 0.065f);
  k.collar(1.2f, 0.2f, 0.07f, 10.0f);
}

void Flamingo(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kFlamingo, {0, 0.96f, 0}, {0.36f, 0.32f, 0.56f}, {-10, 0, 0});
  for (float s : {-1.0f, 1.0f}) k.part("Wing", Shape::Sphere, p::kPinkDark, {s * 0.14f, 0.98f, -0.05f}, {0.1f, 0.2f, 0.42f}, {-10, 0, 0});
  k.part("Tail", Shape::Cone, p::kPinkDark, {0, 1.0f, -0.32f}, {0.14f, 0.2f, 0.08f}, {-100, 0, 0});
  // The neck is bent from two straight pieces: this one leans back as it rises, the next leans
  // forward again, and they overlap at a height of about 1.33 just in front of the body's middle.
  // The upper one ends under the head.
  k.part("Neck1", Shape::Cylinder, p::kFlamingo, {0, 1.2f, 0.2f}, {0.075f, 0.34f, 0.075f}, {-25, 0, 0});
  k.part("Neck2", Shape::Cylinder, p::kFlamingo, {0, 1.44f, 0.22f}, {0.07f, 0.3f, 0.07f}, {25, 0, 0});
  k.part("Head", Shape::Sphere, p::kFlamingo, {0, 1.62f, 0.3f}, V{0.16f});
  k.part("Beak", Shape::Cone, p::kWhite, {0, 1.56f, 0.42f}, {0.065f, 0.17f, 0.065f}, {125, 0, 0});
  k.part("BeakTip", Shape::Sphere, p::kBlack, {0, 1.5f, 0.47f}, V{0.05f});
  // One leg stands, the other is folded up: the flamingo pose.
  k.limb("Leg_R", {0.05f, 0.82f, 0.0f}, [&] {
    k.part("Leg", Shape::Cylinder, p::kPinkDark, {0.05f, 0.4f, 0.0f}, {0.035f, 0.82f, 0.035f});
    k.part("Foot", Shape::Box, p::kPinkDark, {0.05f, 0.01f, 0.05f}, {0.09f, 0.02f, 0.14f});
  });
  // Thigh, knee and shin form a single rigid limb: the clips turn it at the hip and the knee keeps
  // its bend.
  k.limb("Leg_L", {-0.05f, 0.86f, 0.0f}, [&] {
    k.part("Knee", Shape::Sphere, p::kPinkDark, {-0.05f, 0.6f, 0.0f}, V{0.06f});
    k.part("LegUp", Shape::Cylinder, p::kPinkDark, {-0.05f, 0.74f, 0.0f}, {0.035f, 0.3f, 0.035f});
    // Turned to lie along z, it reaches from the knee at z 0 back to about -0.25.
    k.part("Shin", Shape::Cylinder, p::kPinkDark, {-0.05f, 0.6f, -0.12f}, {0.03f, 0.26f, 0.03f}, {90, 0, 0});
  });
  k.eyes(0.055f, 1.65f, 0.35f, 0.05f);
  k.collar(1.3f, 0.22f, 0.07f, -20.0f);
}

void Hornbill(const Kit& k) {
  k.part("Torso", Shape::Sphere, p::kBlack, {0, 0.46f, 0}, {0.42f, 0.44f, 0.62f});
  k.part("Belly", Shape::Sphere, p::kWhite, {0, 0.38f, 0.12f}, {0.32f, 0.3f, 0.3f});
  k.part("Head", Shape::Sphere, p::kBlack, {0, 0.76f, 0.2f}, V{0.3f});
  k.part("Beak", Shape::Cone, p::kBeak, {0, 0.72f, 0.5f}, {0.14f, 0.42f, 0.16f}, {100, 0, 0});
  k.part("Casque", Shape::Sphere, p::kHornbillCasque, {0, 0.87f, 0.42f}, {0.12f, 0.12f, 0.3f}, {-8, 0, 0});
  k.part("TailFeathers", Shape::Box, p::kBlack, {0, 0.44f, -0.48f}, {0.22f, 0.05f, 0.52f}, {-18, 0, 0});
  // A slightly wider and thicker slab around the tail feathers, so it shows on both faces. It is
  // 0.14 further back and 0.05 lower, which follows their slope of 18 degrees.
  k.part("TailBand", Shape::Box, p::kWhite, {0, 0.39f, -0.62f}, {0.24f, 0.056f, 0.12f}, {-18, 0, 0});
  for (float s : {-1.0f, 1.0f}) {
    k.part("Wing", Shape::Sphere, p::kBlack, {s * 0.2f, 0.48f, -0.04f}, {0.1f, 0.3f, 0.46f});
    k.part("WingBar", Shape::Sphere, p::kWhite, {s * 0.22f, 0.42f, -0.18f}, {0.06f, 0.1f, 0.2f});
    k.limb(SideName("Leg", s), {s * 0.1f, 0.24f, 0.0f},
           [&] { k.part("Leg", Shape::Cylinder, p::kGreyDark, {s * 0.1f, 0.12f, 0.0f}, {0.05f, 0.24f, 0.05f}); });
  }
  k.eyes(0.1f, 0.8f, 0.3f, 0.07f);
  k.collar(0.6f, 0.16f, 0.15f, -15.0f);
}

using Builder = void (*)(const Kit&);
// The builder for each species by its exact, case-sensitive name. A new species needs an entry
// here and in SpeciesNames(); a name found only there would be built as a pig.
const std::map<std::string, Builder>& Builders() {
  static const std::map<std::string, Builder> builders = {
      {"Chicken", Chicken}, {"Sheep", Sheep},     {"Pig", Pig},         {"Fox", Fox},         {"Wolf", Wolf},
      {"Buffalo", Buffalo}, {"Rhino", Rhino},     {"Cheetah", Cheetah}, {"Elephant", Elephant}, {"Gorilla", Gorilla},
      {"Owl", Owl},         {"Snake", Snake},     {"Tiger", Tiger},     {"Zebra", Zebra},     {"Gazelle", Gazelle},
      {"Donkey", Donkey},   {"Ostrich", Ostrich}, {"Flamingo", Flamingo}, {"Hornbill", Hornbill}};
  return builders;
}

// In model units. Species not listed, the tiger for one, and unknown names get 0.5.
float ShadowRadius(const std::string& species) {
  static const std::map<std::string, float> r = {{"Chicken", 0.32f}, {"Owl", 0.34f}, {"Hornbill", 0.36f},
                                                 {"Snake", 0.45f},   {"Elephant", 0.85f}, {"Rhino", 0.75f},
                                                 {"Buffalo", 0.75f}, {"Gorilla", 0.6f}, {"Flamingo", 0.3f},
                                                 {"Ostrich", 0.42f}};
  auto it = r.find(species);
  return it != r.end() ? it->second : 0.5f;
}

// The far model's pivot moves as "Body" does: every track of a clip is repeated for it.
platform::AnimationClipPtr BothModels(platform::AnimationClipPtr clip) {
  // The count is taken before the loop because the loop appends to the same vector; testing the
  // live size would never end. The given clip itself is changed, so it must be a fresh one: a
  // second pass would double the tracks again.
  const size_t n = clip->tracks.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, not a reference: push_back may move the tracks while one is being added.
    platform::AnimationTrack copy = clip->tracks[i];
    // Must match the name of the far pivot made in BuildSpeciesModelOn. It replaces whatever path
    // the track had, which suits clips whose tracks all drive "Body".
    copy.path = "Far";
    clip->tracks.push_back(std::move(copy));
  }
  return clip;
}

}  // namespace

// In a fixed order of its own, whereas the builder map is sorted by name.
const std::vector<std::string>& SpeciesNames() {
  static const std::vector<std::string> names = {"Chicken", "Sheep",   "Pig",   "Fox",     "Wolf",     "Buffalo", "Rhino",
                                                 "Cheetah", "Elephant", "Gorilla", "Owl", "Snake",   "Tiger",    "Zebra",
                                                 "Gazelle", "Donkey",  "Ostrich", "Flamingo", "Hornbill"};
  return names;
}

bool HasSpeciesModel(const std::string& species) { return Builders().count(species) > 0; }

namespace {

struct LimbMesh {
  std::string name;
  Vector3 hip;
  platform::MeshPtr mesh;
};

struct ModelMeshes {
  // `close` is the body without its limbs, which have their own meshes below; `far` is the entire
  // animal, limbs included.
  platform::MeshPtr close, far;
  std::vector<LimbMesh> limbs;
};

// The merged meshes of a species and side, built once and shared by every copy of the model.
const ModelMeshes& MeshesOf(const std::string& species, Team team) {
  // The side is part of the key because collar, eyes and some tails differ by it. Entries are not
  // removed, and a std::map leaves its elements in place as it grows, so the returned references
  // stay valid.
  static std::map<std::pair<std::string, Team>, ModelMeshes> cache;
  // Inserts an empty entry and tells whether it is new; the rest of the function fills it in. An
  // unknown species gets an entry under its own name, so its fallback is built once too.
  auto [it, added] = cache.try_emplace({species, team});
  if (!added) return it->second;
  PartList parts;
  Limbs limbs;
  // Points at the two local lists, which is enough because the builder finishes with the kit
  // before they are merged.
  Kit kit{&parts, team, &limbs};
  auto builder = Builders().find(species);
  (builder != Builders().end() ? builder->second : Pig)(kit);
  const std::string name = species + (team == Team::Ally ? "_Ally" : "_Enemy");
  // Both merges read the same list; the detail picks the parts marked for that model. Limbs are
  // merged for the close model only, since their far copies are already in this list.
  it->second.close = parts.Merge(Detail::Close, name);
  it->second.far = parts.Merge(Detail::Far, name + "_Far");
  for (const Limb& limb : limbs.list)
    it->second.limbs.push_back({limb.name, limb.hip, limb.parts.Merge(Detail::Close, name + "_" + limb.name)});
  return it->second;
}

platform::MeshRenderer* ModelRenderer(GameObject* go, platform::MeshPtr mesh) {
  auto* r = go->AddComponent<platform::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = SharedMaterial(Color{1.0f});  // the colours are in the mesh
  return r;
}

}  // namespace

GameObject* BuildSpeciesModel(const std::string& species, Team team, Transform* parent) {
  GameObject* root = GameObject::Create(species + (team == Team::Ally ? "_Ally" : "_Enemy"), parent);
  BuildSpeciesModelOn(root, species, team);
  return root;
}

void BuildSpeciesModelOn(GameObject* root, const std::string& species, Team team) {
  // Warns on each call for such a name, then carries on; MeshesOf supplies the fallback.
  if (!HasSpeciesModel(species)) platform::Log::Warning("no model for the species \"" + species + "\"; using a plain creature");
  const ModelMeshes& meshes = MeshesOf(species, team);
  // Clips and MakeAnimalModel look this pivot up by name. The limb pivots hang below it, so they
  // follow when the body hops or turns.
  Transform* body = Pivot(root->transform(), "Body", Vector3{0.0f});
  platform::MeshRenderer* close = ModelRenderer(body->gameObject(), meshes.close);
  platform::MeshRenderer* far = ModelRenderer(Pivot(root->transform(), "Far", Vector3{0.0f})->gameObject(), meshes.far);
  platform::LOD near{kFarModelScreenHeight, {close}};
  // The limb renderers join the close level, so they are switched together with the body;
  // otherwise they would show on top of the far mesh, which has limbs of its own.
  for (const LimbMesh& limb : meshes.limbs)
    near.renderers.push_back(ModelRenderer(Pivot(body, limb.name, limb.hip)->gameObject(), limb.mesh));
  auto* lod = root->AddComponent<platform::LODGroup>();
  lod->size = 1.0f;  // the models' unit, whatever the species: a herd switches at one zoom
  // A threshold of 0 for the far model leaves no smaller size at which the animal would drop out
  // of view.
  lod->lods = {std::move(near), platform::LOD{0.0f, {far}}};
  auto* shadow = root->AddComponent<platform::BlobShadow>();
  shadow->radius = ShadowRadius(species);
}

// The limb names that clips make tracks for. No species has them all: four-legged ones use the
// first four, two-legged ones "Leg_L" and "Leg_R", and the gorilla adds the arms. A limb named
// otherwise in a builder stays still.
const std::vector<std::string>& LimbNames() {
  static const std::vector<std::string> names = {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR", "Leg_L", "Leg_R", "Arm_L", "Arm_R"};
  return names;
}

platform::AnimatorControllerPtr AnimalController() {
  // Built on the first call and shared from then on, so a change to it affects all its users. Its
  // clips address "Body" and "Far" by path, so the animator belongs on the node above them, and
  // the legs do not move.
  static platform::AnimatorControllerPtr c = [] {
    using namespace platform;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->name = "Animal";
    ctl->AddState("Idle", BothModels(clips::Bob(0.04f, 1.4f, "Body")));
    ctl->AddState("Move", BothModels(clips::Hop(0.14f, 0.36f, "Body")));
    ctl->AddState("Attack", BothModels(clips::Lunge(0.3f, 0.35f, "Body")));
    ctl->AddState("Hit", BothModels(clips::Squash(0.25f, 0.25f, "Body")));
    ctl->AddState("Dead", BothModels(clips::Splash(1.2f, 1.0f, "Body")));
    ctl->AddBool("isMoving");
    ctl->AddTrigger("attack");
    ctl->AddTrigger("hit");
    ctl->AddTrigger("dead");
    auto cond = [](const char* name, AnimatorCondition::Mode m) { return AnimatorCondition{name, m}; };
    ctl->AddTransition("Idle", "Move").conditions = {cond("isMoving", AnimatorCondition::Mode::If)};
    ctl->AddTransition("Move", "Idle").conditions = {cond("isMoving", AnimatorCondition::Mode::IfNot)};
    ctl->AddTransition("", "Dead").conditions = {cond("dead", AnimatorCondition::Mode::Trigger)};
    ctl->AddTransition("", "Attack").conditions = {cond("attack", AnimatorCondition::Mode::Trigger)};
    ctl->AddTransition("", "Hit").conditions = {cond("hit", AnimatorCondition::Mode::Trigger)};
    // No condition, only the exit time: the state is left when its clip has played. An animal
    // still moving passes through Idle and goes on to Move, because "isMoving" is still set.
    auto& back = ctl->AddTransition("Attack", "Idle");
    back.hasExitTime = true;
    auto& back2 = ctl->AddTransition("Hit", "Idle");
    back2.hasExitTime = true;
    return ctl;
  }();
  return c;
}

namespace {

using platform::AnimationClip;
using platform::AnimationClipPtr;
using platform::TrackProperty;

constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;

// Limbs that step together: the front-left and back-right legs with the right leg of a biped
// and the left arm of a knuckle-walker; the others step half a stride later.
bool LeadsTheStride(const std::string& limb) {
  return limb == "Leg_FL" || limb == "Leg_BR" || limb == "Leg_R" || limb == "Arm_L";
}
// rfind with position 0 can match only at the start, so this is a prefix test. The "Leg_L" and
// "Leg_R" of bipeds count as back limbs.
bool IsFrontLimb(const std::string& limb) { return limb == "Leg_FL" || limb == "Leg_FR" || limb.rfind("Arm", 0) == 0; }

float Ease(float k) {
  // Callers may pass values outside 0..1, before a delayed start or after the clip's end; they get
  // 0 or 1. In between the curve starts and ends with no speed: 0.25 gives 0.16, 0.5 gives 0.5.
  k = std::clamp(k, 0.0f, 1.0f);
  return k * k * (3.0f - 2.0f * k);
}

AnimationClipPtr NewClip(const char* name, float length, bool loop) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  return c;
}

// Every limb swings about its hip by `degrees(time, leads)`.
template <class F>
void SwingLimbs(AnimationClip& clip, F degrees) {
  // Tracks are made for all the names, whatever limbs a model has, so one clip serves all species.
  // The path is the bare limb name, which fits an animator on "Body". A positive angle moves the
  // foot back, a negative one forward.
  for (const std::string& limb : LimbNames()) {
    const bool leads = LeadsTheStride(limb), front = IsFrontLimb(limb);
    // Everything is captured by value, since the function is called long after this loop and the
    // caller's `degrees` are gone.
    clip.Add(TrackProperty::Rotation, limb).fn = [=](float t) { return Vector3{degrees(t, leads, front), 0.0f, 0.0f}; };
  }
}

AnimationClipPtr IdleClip() {
  auto c = NewClip("Idle", 1.6f, true);
  c->Add(TrackProperty::Scale).fn = [](float t) {
    // Runs from 0 up to 0.03 at 0.8 s and back, so the loop closes without a jump. At the peak the
    // body is 3% taller and 1.5% wider; the origin is on the ground, so the feet stay down.
    const float k = 0.015f * (1.0f - std::cos(kTau * t / 1.6f));
    return Vector3{1.0f + k * 0.5f, 1.0f + k, 1.0f + k * 0.5f};
  };
  return c;
}

// Legs swing 32 degrees either way in alternate pairs; the body bobs at every step and rolls.
AnimationClipPtr WalkClip() {
  // constexpr lets the lambdas below use it without a capture; a plain variable would have to be
  // captured.
  constexpr float stride = 0.5f;
  auto c = NewClip("walk", stride, true);
  c->Add(TrackProperty::Position).fn = [](float t) {
    // Twice the frequency of the legs, as a stride holds two steps. The body is highest, at 0.06,
    // at 0.125 s, when the legs are furthest apart, and down again at 0.25 s as they pass each
    // other.
    return Vector3{0.0f, 0.03f * (1.0f - std::cos(2.0f * kTau * t / stride)), 0.0f};
  };
  c->Add(TrackProperty::Rotation).fn = [](float t) { return Vector3{0.0f, 0.0f, 3.0f * std::sin(kTau * t / stride)}; };
  SwingLimbs(*c, [](float t, bool leads, bool) { return (leads ? 32.0f : -32.0f) * std::sin(kTau * t / stride); });
  return c;
}

// The head goes down to the food: the whole body pitches forward and back while the legs stay
// upright.
AnimationClipPtr EatClip() {
  constexpr float length = 0.45f;
  auto c = NewClip("eat", length, false);
  // Peaks at 20 degrees halfway, at 0.225 s. The clamp holds it at 0 for times past the end.
  auto dip = [](float t) { return 20.0f * std::sin(kPi * std::clamp(t / length, 0.0f, 1.0f)); };
  c->Add(TrackProperty::Rotation).fn = [=](float t) { return Vector3{dip(t), 0.0f, 0.0f}; };
  // The limbs hang below the pitching body, so the opposite angle at the hip cancels the pitch and
  // keeps them upright.
  SwingLimbs(*c, [=](float t, bool, bool) { return -dip(t); });
  return c;
}

// How high in the air a hop is at `u` (0..1 of the clip): on the ground up to `takeOff`,
// a half sine up to `landing`, on the ground after.
float Airborne(float u, float takeOff, float landing) {
  // Needs takeOff < landing. For 0.2 and 0.85 the top, 1, is at u = 0.525.
  return u <= takeOff || u >= landing ? 0.0f : std::sin(kPi * (u - takeOff) / (landing - takeOff));
}

// Moves the clip's object in a hop of `height`: a crouch before take-off, a stretch in the air,
// a squash on landing; width makes up for height, so the volume stays.
void SquashHop(AnimationClip& clip, float height, float takeOff, float landing) {
  // Read now and copied into the tracks, so the clip must have its length before this is called
  // and later changes to it are not followed.
  const float length = clip.length;
  clip.Add(TrackProperty::Position).fn = [=](float t) {
    return Vector3{0.0f, height * Airborne(t / length, takeOff, landing), 0.0f};
  };
  clip.Add(TrackProperty::Scale).fn = [=](float t) {
    const float u = std::clamp(t / length, 0.0f, 1.0f);
    // With take-off at 0.2, the crouch is deepest at u = 0.1: height 0.78, width 1.11. The top of
    // the flight gives 1.12 and 0.94, so the volume is held approximately. The ground phases
    // overwrite the stretch, which is 0 there anyway.
    float sy = 1.0f + 0.12f * Airborne(u, takeOff, landing);
    if (u < takeOff) sy = 1.0f - 0.22f * std::sin(kPi * u / takeOff);
    // With `landing` at 1, as in the bounce, this branch is not entered because u is clamped to 1,
    // so the division by zero does not arise.
    if (u > landing) sy = 1.0f - 0.18f * std::sin(kPi * (u - landing) / (1.0f - landing));
    const float sxz = 1.0f + (1.0f - sy) * 0.5f;
    return Vector3{sxz, sy, sxz};
  };
}

// A hop of 0.6; the front legs reach forward and the back ones kick back while airborne.
AnimationClipPtr JumpClip() {
  constexpr float length = 0.6f;
  auto c = NewClip("Jump", length, false);
  SquashHop(*c, 0.6f, 0.2f, 0.85f);
  // The same take-off and landing as in the call above; they must agree, or the legs would stretch
  // while the body is still on the ground.
  SwingLimbs(*c, [=](float t, bool, bool front) { return (front ? -35.0f : 35.0f) * Airborne(t / length, 0.2f, 0.85f); });
  return c;
}

// Rolls over onto its side with a little lift, legs stiff and splayed, and stays there.
AnimationClipPtr DeathClip() {
  constexpr float length = 0.8f;
  auto c = NewClip("Death", length, false);
  c->Add(TrackProperty::Position).fn = [](float t) {
    const float u = std::clamp(t / length, 0.0f, 1.0f);
    return Vector3{0.0f, 0.25f * std::sin(kPi * u), 0.0f};
  };
  // Ease stays at 1 after the end, so the animal remains on its side. The roll is about the origin
  // on the ground, not the middle of the body, and lays it towards -x.
  c->Add(TrackProperty::Rotation).fn = [](float t) { return Vector3{0.0f, 0.0f, 90.0f * Ease(t / length)}; };
  SwingLimbs(*c, [](float t, bool leads, bool) { return (leads ? 25.0f : -25.0f) * Ease(t / length); });
  return c;
}

// Thrown off the island: two turns while tipping over and sinking.
AnimationClipPtr SpinSplashClip() {
  constexpr float length = 1.2f;
  auto c = NewClip("Spin/Splash", length, false);
  c->Add(TrackProperty::Rotation).fn = [](float t) {
    const float k = Ease(t / length);
    // 720 degrees are two full turns, so the animal ends in the heading it started with, pitched
    // 35 degrees nose down.
    return Vector3{35.0f * k, 720.0f * k, 0.0f};
  };
  // The sinking waits for 40% of the clip, 0.48 s: until then the argument is negative and Ease
  // gives 0. At 0.84 s it is 0.5 and the animal is 0.4 down, half of the way.
  c->Add(TrackProperty::Position).fn = [](float t) { return Vector3{0.0f, -0.8f * Ease((t / length - 0.4f) / 0.6f), 0.0f}; };
  SwingLimbs(*c, [](float t, bool leads, bool) { return (leads ? 40.0f : -40.0f) * std::sin(3.0f * kTau * t / length); });
  return c;
}

// Lifted off the ground, hovering with the legs dangling.
AnimationClipPtr FlyClip() {
  constexpr float period = 0.8f;
  auto c = NewClip("Fly", period, true);
  // Hovers between 0.52 and 0.68. The sine is 0 at both ends of the period, so the loop is
  // seamless.
  c->Add(TrackProperty::Position).fn = [](float t) { return Vector3{0.0f, 0.6f + 0.08f * std::sin(kTau * t / period), 0.0f}; };
  SwingLimbs(*c, [](float t, bool leads, bool) { return (leads ? 10.0f : -10.0f) * std::sin(kTau * t / period); });
  return c;
}

// Low in the water, bobbing and rocking, with quick paddling strokes.
AnimationClipPtr SwimClip() {
  constexpr float period = 1.2f;
  auto c = NewClip("Swim", period, true);
  c->Add(TrackProperty::Position).fn = [](float t) {
    return Vector3{0.0f, kSwimDepth + 0.06f * std::sin(kTau * t / period), 0.0f};
  };
  c->Add(TrackProperty::Rotation).fn = [](float t) { return Vector3{5.0f * std::sin(kTau * t / period), 0.0f, 0.0f}; };
  // Two strokes to one bob. The factor has to stay a whole number, or the legs would jump where
  // the loop restarts.
  SwingLimbs(*c, [](float t, bool leads, bool) { return (leads ? 40.0f : -40.0f) * std::sin(2.0f * kTau * t / period); });
  return c;
}

// A squash and a short hop of the whole animal, then back to standing.
AnimationClipPtr BounceClip() {
  auto c = NewClip("Bounce", 0.35f, false);
  // Landing at 1 means the hop comes down just as the clip ends, with no squash afterwards; the
  // crouch takes the first 0.105 s.
  SquashHop(*c, 0.35f, 0.3f, 1.0f);
  return c;
}

platform::AnimatorCondition When(const char* parameter, platform::AnimatorCondition::Mode mode) { return {parameter, mode}; }

}  // namespace

platform::AnimatorControllerPtr ModelController() {
  static platform::AnimatorControllerPtr c = [] {
    using platform::AnimatorCondition;
    using Mode = AnimatorCondition::Mode;
    // No transition leads into Jump, Death, Spin/Splash, Fly or Swim: the caller has to play those
    // states by name. Death and Spin/Splash have no way out either, so a dead or thrown animal
    // keeps its last pose until another state is played.
    auto ctl = std::make_shared<platform::AnimatorController>();
    ctl->name = "AnimalModel";
    ctl->AddState("Idle", IdleClip());
    ctl->AddState("walk", WalkClip());
    ctl->AddState("eat", EatClip());
    ctl->AddState("Jump", JumpClip());
    ctl->AddState("Death", DeathClip());
    ctl->AddState("Spin/Splash", SpinSplashClip());
    ctl->AddState("Fly", FlyClip());
    ctl->AddState("Swim", SwimClip());
    ctl->defaultState = "Idle";
    ctl->AddBool("walk");
    ctl->AddTrigger("eat");
    // A swimming or lifted animal that is set walking again is back on the ground.
    for (const char* from : {"Idle", "Swim", "Fly"})
      ctl->AddTransition(from, "walk").conditions = {When("walk", Mode::If)};
    ctl->AddTransition("walk", "Idle").conditions = {When("walk", Mode::IfNot)};
    // Dead or falling animals do not eat: only standing and walking ones take the trigger.
    for (const char* from : {"Idle", "walk"}) ctl->AddTransition(from, "eat").conditions = {When("eat", Mode::Trigger)};
    // These two end by themselves when their clip is over. If "walk" is still set, the animal goes
    // straight on from Idle to walking.
    for (const char* from : {"eat", "Jump"}) ctl->AddTransition(from, "Idle").hasExitTime = true;
    return ctl;
  }();
  return c;
}

// For the node that carries the whole animal: the bounce's tracks have no path and move the
// animator's own object, so it can run along with the clips of ModelController on "Body". Bounce
// is played by name and returns to Idle by itself.
platform::AnimatorControllerPtr BaseController() {
  static platform::AnimatorControllerPtr c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>();
    ctl->name = "AnimalBase";
    ctl->AddState("Idle", platform::clips::Idle());
    ctl->AddState("Bounce", BounceClip());
    ctl->defaultState = "Idle";
    ctl->AddTransition("Bounce", "Idle").hasExitTime = true;
    return ctl;
  }();
  return c;
}

// Finishes a model already built by BuildSpeciesModelOn: it measures the meshes for the collider
// and needs the "Body" pivot to exist. Call it once per root, as it adds components each time.
void MakeAnimalModel(GameObject* root) {
  const platform::Bounds b = ModelBounds(root);
  const Vector3 size = b.size();
  // Along the longer of height and length; a long animal lies in its capsule.
  platform::CapsuleColliderDef def;
  // Only the position is taken out, so the root should be unrotated and at scale 1 here.
  def.center = b.center() - root->transform()->position();
  // 2 is the z axis, 1 the y axis. A model 0.6 wide, 0.9 high and 1.4 long gets direction 2,
  // radius 0.3 from the smaller of width and height, and height 1.4.
  def.direction = size.z > size.y ? 2 : 1;
  def.radius = 0.5f * std::min(size.x, def.direction == 2 ? size.y : size.z);
  def.height = std::max(def.direction == 2 ? size.z : size.y, def.radius * 2.0f);
  root->AddComponent<platform::CapsuleCollider>(def);
  Transform* body = root->transform()->Find("Body");
  // The animator goes on "Body" because the clips name the limbs directly below it and their
  // pathless tracks move the body itself. The "Far" pivot is its sibling and is not driven by
  // them.
  body->gameObject()->AddComponent<platform::Animator>()->controller = ModelController();
}

}  // namespace content::look
