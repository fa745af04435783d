#pragma once

#include <string>

#include "platform/engine/MeshData.h"
#include "platform/vehicle/VehicleDesign.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The drawn outline of a car of one body style, in the car root's space (+z forward, +x right, the
// ground at y = 0). The collider stays the design's box; this is what the player sees and what the
// livery and the parts are fitted to.
struct CarBodyShape {
    std::string style;  // "sedan", "compact", "suv", "van", "highway", "muscle", "supercar"
    float nose = 2.4f, tail = -2.4f;
    float halfWidth = 0.93f;  // the flanks
    float sill = 0.3f;        // the lower edge between the wheel arches
    float belt = 1.3f;        // where the glass starts
    float roof = 1.9f;        // the top of the roof panel
    float roofHalfWidth = 0.7f;
    float roofFront = 0.7f, roofRear = -1.2f;    // where the roof meets the windscreen and rear glass
    float glassFront = 1.4f, glassRear = -1.8f;  // where the windscreen and rear glass meet the belt
    float bonnetFront = 1.15f;                   // the bonnet's height at the nose
    float bootRear = 1.25f;                      // the boot lid's height at the tail
    float cargoFront = -100;  // vans: a painted cargo box from the tail to here, belt to roof
    float frontAxle = 1.4f, rearAxle = -1.4f;
    float wheelRadius = 0.34f, wheelWidth = 0.24f;
    float frontTrack = 1.58f, rearTrack = 1.58f;
    float archRadius = 0.42f, archCenterY = 0.36f;
    float sag = 0.1f;  // how far the body settles onto its springs at rest
    bool roofRails = false, bonnetScoop = false, sideIntakes = false;
    int wheelModel = 2;  // the car's own rims: one of the selectable models 1..6

    // The painted top on the centre line at `z` (bonnet, roof, boot lid); the roof where there is one.
    float TopAt(float z) const;
    // The lower body's top at `z`: the bonnet, the belt line or the boot lid.
    float DeckAt(float z) const;
    // The lower edge at `z`: the sill, raised over the wheels.
    float BottomAt(float z) const;
    // Half the body's width at `z`: the flanks, drawn in towards the bumpers.
    float HalfWidthAt(float z) const;
    // The flat part of the flank: from here up to Shoulder(z) the side is straight.
    float FlankBottomAt(float z) const;
    float ShoulderAt(float z) const;
    float RoofCenterZ() const { return (roofFront + roofRear) / 2; }
    // A boot lid behind the rear glass (sedans); hatches and vans end in glass or a door.
    bool HasBoot() const { return glassRear - tail > 0.3f; }
    // Where a light bar stands on the roof: its middle, or over the cab of a van.
    float LightBarZ() const { return cargoFront > tail ? roofFront - 0.45f : RoofCenterZ(); }
    // The top of the wheel arch lips.
    float ArchTop() const { return archCenterY + archRadius + 0.06f; }
};

// The outline of `style` for a car of `design`; an unknown style is drawn as a sedan.
CarBodyShape BodyShapeFor(const VehicleDesign& design, const std::string& style);

// The meshes of one body; each is one colour, so each is one draw for every car of the style.
struct CarBodyMeshes {
    MeshData paint, glass, trim, headLamps, tailLamps;
};
CarBodyMeshes BuildBodyMeshes(const CarBodyShape& shape);

// Draws a built car with its style's body: the Body's shape becomes the painted body, the Cabin's
// the glass, with "Trim", "Head Lamps" and "Tail Lamps" under the Body, and the four wheel models get
// tyres and the style's rims. The meshes are shared through the engine's MeshCache under `key`.
void DressCarBody(Engine& engine, GameObject& car, const VehicleDesign& design, const CarBodyShape& shape,
                  const std::string& key);

}  // namespace gx::content
