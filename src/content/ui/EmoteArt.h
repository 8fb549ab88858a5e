#pragma once
// The pictures of the emote bubbles: a round white speech bubble with a dark rim and a pointer
// at the bottom, its icon painted in, one texture per emote so a shown bubble is one image.
#include "animals/EmoteController.h"
#include "platform/ui/Sprite.h"

namespace content::ui {

// Size of a bubble picture in canvas units (its texture has one pixel per unit); the pointer's
// tip is at the bottom middle.
inline constexpr float kEmoteArtWidth = 112.0f;
inline constexpr float kEmoteArtHeight = 136.0f;

// Painted on first use and kept for the run.
platform::SpritePtr EmoteBubbleSprite(game::EmoteController::Emote emote);

}  // namespace content::ui
