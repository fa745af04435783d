#pragma once

#include <vector>

#include "platform/vehicle/VehicleDesign.h"

namespace gx {

// Handling presets for the police-car catalogue, one per class. Each gives a realistic patrol car of
// its class: 0-100 km/h in roughly 6-9 s, a top speed of 180-250 km/h and a 100-0 km/h stop in
// about 38-45 m. The content layer names the cars and may adjust any value.
struct VehicleDesigns {
    static VehicleDesign SedanInterceptor();  // balanced rear-drive pursuit sedan
    static VehicleDesign Suv();               // tall, heavy, all-wheel drive utility
    static VehicleDesign MuscleCar();         // big torque, light rear, loose tail
    static VehicleDesign Compact();           // light front-drive city car
    static VehicleDesign SportsPursuit();     // fastest, lowest, grippiest
    static VehicleDesign PatrolVan();         // heavy van, slow but sure
    static std::vector<VehicleDesign> All();
};

}  // namespace gx
