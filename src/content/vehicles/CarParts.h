#pragma once

#include "content/vehicles/CarBodies.h"
#include "platform/vehicle/VehicleDesign.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// Adds to a built car the objects that the garage's part managers and the car's sound components look
// for, under the car's root, with the names they search by:
//   Upgrades        Engine, Brake, Handling                the performance upgrade manager
//   Paints          Paint_1                                the paint manager (Paint_1 paints the Body)
//   Wheels                                                 the wheel manager
//   Spoilers        Spoiler_1..3                           spoiler manager, hidden until chosen
//   Neon            Neon_Red, _Green, _Blue, _Yellow, _Orange, _White   neon manager, hidden
//   Exhausts        Exhaust_1..2; the factory pipe is "Stock Exhaust"   exhaust manager, hidden
//   Decals          Decal_Hood, Decal_Left, Decal_Right    decal surfaces, empty
//   Sirens          Siren_1..3, each with blue and red lenses and flares   siren manager; Siren_1 shown
//   ExternalLights  ExternalLight_1..2                     external lights manager, hidden
//   Bullbars        Bullbar_1 (plain), Bullbar_2 (lit)     bull bar manager, hidden
//   All Audio Sources/Horn Sound AudioSource, Siren Sound AudioSource   the horn and siren loops,
//   Horn_Edit, Siren_Edit   the components that play them from the car's flags
// A light part holds "Blue Lens N"/"Red Lens N" shapes (own emissive material each, dark at rest) and
// "Blue Flare N"/"Red Flare N" point lights, inactive until the police lights flash them.
void AddCarParts(Engine& engine, GameObject& car, const VehicleDesign& design, const CarBodyShape& body);

}  // namespace gx::content
