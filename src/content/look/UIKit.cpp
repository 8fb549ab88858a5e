/*
 * Assembles interface widgets from rectangles, graphics and input components. Builders for
 * elements inside a canvas start from a bare child rectangle, add components to it and return the
 * one a caller is likely to adjust; placing and sizing the outer rectangle is mostly left to that
 * caller. The rounded and circular sprites are made on first use and shared between widgets, so
 * tints go on each image and not on the sprite.
 */
#include "content/look/UIKit.h"

#include "content/look/Palette.h"
#include "platform/ui/Sprite.h"

namespace content::look {

using namespace platform;

namespace {
// Every panel holds this same sprite, so a property set on it, such as pixelsPerUnit in MakePanel,
// applies to all panels at once.
SpritePtr PanelSprite() {
  static SpritePtr s = sprites::RoundedRect(48);
  return s;
}
SpritePtr ButtonSprite() {
  static SpritePtr s = sprites::RaisedButton(44, 16);
  return s;
}
SpritePtr CircleSprite() {
  static SpritePtr s = sprites::Circle(160);
  return s;
}
SpritePtr RingSprite() {
  static SpritePtr s = sprites::Ring(256, 0.1f);
  return s;
}
}  // namespace

// Created without a parent, so the canvas sits at the scene root; its transform is what the other
// builders take as a parent.
GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return go;
}

RectTransform* MakeRect(Transform* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent);
  return go->AddComponent<RectTransform>();
}

Image* MakePanel(Transform* parent, const std::string& name, const Color& color, float radius) {
  RectTransform* rt = MakeRect(parent, name);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = PanelSprite();
  img->type = Image::Type::Sliced;
  img->color = color;
  // The panel sprite's border is 50 texture pixels; this many of them make one canvas unit.
  img->sprite->pixelsPerUnit = 1.0f;
  (void)radius;
  return img;
}

Text* MakeText(Transform* parent, const std::string& name, const std::string& text, float size, const Color& color) {
  RectTransform* rt = MakeRect(parent, name);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->outlineColor = palette::kOutline;
  t->outlineWidth = 0.16f;
  t->shadowColor = Color{0.0f, 0.1f, 0.25f, 0.35f};
  // Grows with the font so the shadow keeps its proportion: size 64 gives an offset of -5.12.
  t->shadowOffset = {0.0f, -size * 0.08f};
  return t;
}

// The image is both the button's face and its target graphic. The caption is a child stretched
// over it with insets, so it follows when the caller resizes the button.
Button* MakeButton(Transform* parent, const std::string& name, const std::string& caption, const Color& color) {
  RectTransform* rt = MakeRect(parent, name);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = ButtonSprite();
  img->type = Image::Type::Sliced;
  img->color = color;
  auto* b = rt->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  Text* label = MakeText(rt->transform(), "Caption", caption, 64.0f);
  label->rectTransform()->Stretch(10.0f, 22.0f, 10.0f, 6.0f);
  return b;
}

Joystick* MakeJoystick(Transform* canvas, const std::string& name) {
  RectTransform* area = MakeRect(canvas, name);
  // Covers the whole parent, so a press anywhere in it can reach the catcher image.
  area->Stretch();
  auto* catcher = area->gameObject()->AddComponent<Image>();
  catcher->color = Color{1.0f, 1.0f, 1.0f, 0.0f};  // invisible, but catches presses
  auto* stick = area->gameObject()->AddComponent<Joystick>();
  // Ring and handle are children of this rectangle, so moving it carries the whole stick along.
  RectTransform* bg = MakeRect(area->transform(), "Background");
  bg->sizeDelta = {300.0f, 300.0f};
  auto* bgImg = bg->gameObject()->AddComponent<Image>();
  bgImg->sprite = CircleSprite();
  bgImg->color = Color{1.0f, 1.0f, 1.0f, 0.28f};
  // The visible pieces ignore presses, here and below, leaving the full-size catcher as the only
  // target.
  bgImg->raycastTarget = false;
  RectTransform* ring = MakeRect(bg->transform(), "Ring");
  ring->Stretch();
  auto* ringImg = ring->gameObject()->AddComponent<Image>();
  ringImg->sprite = RingSprite();
  ringImg->color = Color{1.0f, 1.0f, 1.0f, 0.85f};
  ringImg->raycastTarget = false;
  RectTransform* handle = MakeRect(bg->transform(), "Handle");
  // Centred in the 300-unit background, the handle has (300 - 130) / 2 = 85 units free on each
  // side.
  handle->sizeDelta = {130.0f, 130.0f};
  auto* hImg = handle->gameObject()->AddComponent<Image>();
  hImg->sprite = CircleSprite();
  hImg->color = Color{1.0f, 1.0f, 1.0f, 0.95f};
  hImg->raycastTarget = false;
  // The joystick component was added before these rectangles existed, so it is linked to them
  // last.
  stick->background = bg;
  stick->handle = handle;
  return stick;
}

}  // namespace content::look
