#pragma once
// The glow a boosted animal wears: a gold ring at its feet (`_boostAura`) and a gold arrow over
// its head (`_boostBuffFX`), both hidden until the tap boost switches on.
namespace content {

// Adds them to the melee and ranged animal templates (once per template).
void AddBoostGlowToAnimalTemplates();

}  // namespace content
