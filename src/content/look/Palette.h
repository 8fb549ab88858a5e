/*
 * Holds the named colours that the look builders paint with, written as 0 to 255 components and
 * stored as the floats that materials, vertices and interface graphics take. A builder passes a
 * constant to SharedMaterial for a mesh, or sets it directly on an interface graphic. Two names
 * with equal values lead to the same material, so identity of a material does not tell which name
 * was used.
 */
#pragma once
// The game's colours: bright, saturated and friendly. Shared materials are made once per colour
// so that every part painted the same colour draws in the same batch.
#include <string>

#include "platform/core/Types.h"
#include "platform/render/Material.h"

namespace content::look {

using platform::Color;

// Divides all four components, alpha included, so the default 255 becomes 1.0. Values are not
// clamped: 510 would give 2.0.
inline Color Rgb(int r, int g, int b, int a = 255) {
  return Color{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)} / 255.0f;
}

namespace palette {
// World
inline const Color kSky = Rgb(126, 214, 255);
inline const Color kWaterDeep = Rgb(22, 158, 222);
inline const Color kWaterCrest = Rgb(120, 230, 250);
inline const Color kWaterBoss = Rgb(86, 70, 170);
inline const Color kWaterBossCrest = Rgb(170, 120, 230);
inline const Color kGrass = Rgb(120, 214, 72);
// Grass of the piece and coin islands; the main island takes the lighter kGrass.
inline const Color kGrassDark = Rgb(82, 176, 58);
// Reddish rather than green, which sets enemy islands apart by their ground alone.
inline const Color kGrassEnemy = Rgb(214, 120, 88);
inline const Color kGrassBattle = Rgb(250, 200, 70);
inline const Color kSand = Rgb(250, 222, 150);
// Colours the tapering underside of an island, below the kSand rim.
inline const Color kSandDark = Rgb(214, 176, 110);
inline const Color kSoil = Rgb(160, 112, 72);
inline const Color kWood = Rgb(168, 110, 62);
inline const Color kWoodLight = Rgb(222, 172, 110);
inline const Color kLeaf = Rgb(70, 190, 80);
inline const Color kLeafLight = Rgb(130, 220, 90);
inline const Color kPine = Rgb(40, 150, 90);
inline const Color kRock = Rgb(160, 168, 180);
inline const Color kRockDark = Rgb(120, 128, 142);
inline const Color kFlowerPink = Rgb(255, 120, 170);
inline const Color kFlowerYellow = Rgb(255, 220, 60);
inline const Color kGold = Rgb(255, 200, 40);
inline const Color kGoldDark = Rgb(220, 150, 20);
inline const Color kFood = Rgb(255, 90, 70);
// Teams
inline const Color kAlly = Rgb(40, 150, 255);
inline const Color kEnemy = Rgb(240, 60, 70);
inline const Color kBoss = Rgb(150, 70, 230);
// Creatures
inline const Color kWhite = Rgb(250, 250, 246);
inline const Color kOffWhite = Rgb(238, 232, 220);
inline const Color kBlack = Rgb(40, 40, 48);
// Equal to kPanel and kText, and slightly brighter than kWhite, so it still shows against a kWhite
// part.
inline const Color kEyeWhite = Rgb(255, 255, 255);
inline const Color kPupil = Rgb(30, 30, 36);
inline const Color kBeak = Rgb(255, 190, 40);
inline const Color kRed = Rgb(235, 60, 50);
inline const Color kPink = Rgb(255, 170, 180);
inline const Color kPinkDark = Rgb(235, 120, 140);
inline const Color kFlamingo = Rgb(255, 120, 160);
inline const Color kOrange = Rgb(250, 140, 40);
inline const Color kFox = Rgb(240, 120, 40);
inline const Color kTan = Rgb(222, 170, 100);
inline const Color kCheetah = Rgb(240, 196, 90);
inline const Color kBrown = Rgb(140, 90, 56);
inline const Color kBrownDark = Rgb(96, 62, 42);
inline const Color kGrey = Rgb(150, 156, 166);
// With kGrey and kGreyLight this makes three nearly even steps, with red at 104, 150 and 196.
inline const Color kGreyDark = Rgb(104, 110, 122);
inline const Color kGreyLight = Rgb(196, 200, 208);
inline const Color kIvory = Rgb(250, 240, 210);
inline const Color kSnake = Rgb(90, 200, 70);
inline const Color kSnakeBelly = Rgb(230, 240, 120);
inline const Color kOwl = Rgb(176, 120, 70);
inline const Color kOwlLight = Rgb(236, 206, 150);
inline const Color kDonkey = Rgb(150, 140, 136);
// Warmer than the elephant's grey, so the two big grey animals tell apart.
inline const Color kRhino = Rgb(170, 150, 140);
// About three quarters of kRhino in each channel, so it reads as the same hue in shade.
inline const Color kRhinoDark = Rgb(128, 110, 102);
inline const Color kHornbillCasque = Rgb(255, 170, 30);
// Interface
inline const Color kPanel = Rgb(255, 255, 255);
// The one colour here with an alpha below 1: 90 / 255 is about 0.35, so what lies behind it shows
// through.
inline const Color kPanelShade = Rgb(40, 70, 120, 90);
inline const Color kText = Rgb(255, 255, 255);
inline const Color kTextDark = Rgb(60, 60, 90);
// MakeText outlines its text with this whatever the text's own colour.
inline const Color kOutline = Rgb(30, 50, 90);
inline const Color kButtonGreen = Rgb(90, 210, 70);
inline const Color kButtonOrange = Rgb(255, 160, 30);
}  // namespace palette

// One shared lit material per colour (and per shading / transparency).
platform::MaterialPtr SharedMaterial(const Color& color, platform::Shading shading = platform::Shading::Lit,
                                     bool transparent = false);

}  // namespace content::look
