#pragma once

namespace gx {
class Camera;
class Engine;
}  // namespace gx

namespace gx::content {

// The hall the menu's and the dealer's cars stand in, around the origin: a polished floor with a
// collider, four walls with light panels and the force's blue and red stripes, a turntable ringed
// with light, and key, fill and rim lights on the car. `camera` gets the hall's dim background.
void BuildShowroomHall(Engine& engine, Camera& camera);

}  // namespace gx::content
