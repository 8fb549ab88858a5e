#pragma once
// The look of the interface: builders for canvases, panels, texts, buttons and the joystick in
// the game's style (rounded white panels, chunky outlined text, raised coloured buttons).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace content::look {

platform::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
platform::RectTransform* MakeRect(platform::Transform* parent, const std::string& name);
// A rounded panel (nine-sliced) of `color`.
platform::Image* MakePanel(platform::Transform* parent, const std::string& name, const platform::Color& color,
                           float radius = 40.0f);
// White text with a dark outline, centred in its rectangle.
platform::Text* MakeText(platform::Transform* parent, const std::string& name, const std::string& text, float size,
                         const platform::Color& color = platform::Color{1.0f});
// A raised button with a caption.
platform::Button* MakeButton(platform::Transform* parent, const std::string& name, const std::string& caption,
                             const platform::Color& color);
// The floating joystick over `area` (usually the whole canvas): background ring and handle.
platform::Joystick* MakeJoystick(platform::Transform* canvas, const std::string& name = "Joystick");

}  // namespace content::look
