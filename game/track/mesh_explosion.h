#pragma once
// The stand-in for a mesh-explosion effect: the object is taken off the track (its volumes stop
// at once) and a burst of pieces takes its place for a moment. The front end draws the pieces.
#include "engine/object.h"

namespace dv::game {

inline constexpr float kExplosionPiecesSeconds = 2.0f;

// Explodes `object`; returns the pieces object (named "<name> pieces").
engine::SceneObject& explodeObject(engine::SceneObject& object);

}  // namespace dv::game
