#pragma once
// The five scenes of the build, in build order. Each scene is made by one builder that reads its
// data, so "what is in the race scene" is found in one place.
#include "engine/world.h"

namespace dv::game {

inline constexpr const char* kOpeningScene = "OpeningScene";
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kTutorialScene = "Tutorial";
inline constexpr const char* kRaceScene = "SampleScene1";

// Registers the five scenes with their builders (OpeningScene is build index 0).
void registerScenes(engine::World& world);

// Builders, one per scene (scenes/<name>_scene.cpp).
void buildOpeningScene(engine::World& world);
void buildLoadingScene(engine::World& world);
void buildMenuScene(engine::World& world);
void buildTutorialScene(engine::World& world);
void buildRaceScene(engine::World& world);

}  // namespace dv::game
