#pragma once
// Builds the objects of course data: a piece (trigger volume or mystery box) under a parent, and
// a whole block template. Mystery boxes carry scene views; their ids come from `firstBoxView`
// upward in piece order, so every client numbers the same block's boxes the same way.
#include "engine/world.h"
#include "game/track/course_data.h"

namespace dv::game {

inline constexpr int kBoxViewBase = 100;    // first box view of the spawn points' blocks
inline constexpr int kBoxesPerBlock = 8;    // view ids reserved per spawn point
inline constexpr int kFixedBoxViewBase = 900;  // boxes that are fixed pieces of a course

engine::SceneObject& buildPiece(engine::World& world, const CoursePiece& piece, engine::SceneObject* parent,
                                int& nextBoxView);
// The block's root (named "Block <name>") at the parent's origin, with every piece under it.
engine::SceneObject& buildBlock(engine::World& world, const BlockData& block, engine::SceneObject& parent,
                                int firstBoxView);

}  // namespace dv::game
