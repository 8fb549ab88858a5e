#pragma once
// The glow a boosted animal wears: an orange ring at its feet (it reads on the battle ground) (`_boostAura`) and a gold arrow over
// its head (`_boostBuffFX`), both hidden until the tap boost switches on.
namespace content {

// Adds them to the melee and ranged animal templates (once per template).
void AddBoostGlowToAnimalTemplates();

}  // namespace content
