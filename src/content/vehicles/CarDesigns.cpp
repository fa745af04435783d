#include "content/vehicles/CarDesigns.h"

#include <cmath>
#include <map>

#include "platform/engine/Log.h"

namespace gx::content {
namespace {

using nlohmann::json;

// The plain numbers of each group, and whether the value must be above zero.
struct NumberField {
    const char* key;
    float VehicleDesign::*field;
    bool positive;
};

const std::vector<NumberField>& NumberFields(const std::string& group) {
    using D = VehicleDesign;
    static const std::map<std::string, std::vector<NumberField>> fields{
        {"dimensions", {{"mass", &D::mass, true}}},
        {"wheels",
         {{"wheelBase", &D::wheelBase, true},
          {"frontTrack", &D::frontTrack, true},
          {"rearTrack", &D::rearTrack, true},
          {"wheelRadius", &D::wheelRadius, true},
          {"wheelWidth", &D::wheelWidth, true},
          {"suspensionDistance", &D::suspensionDistance, true},
          {"frontSpring", &D::frontSpring, true},
          {"rearSpring", &D::rearSpring, true},
          {"frontDamper", &D::frontDamper, false},
          {"rearDamper", &D::rearDamper, false},
          {"antiRollFront", &D::antiRollFront, false},
          {"antiRollRear", &D::antiRollRear, false},
          {"forceAppPointDistance", &D::forceAppPointDistance, false},
          {"tireGrip", &D::tireGrip, true},
          {"forwardGrip", &D::forwardGrip, true}}},
        {"gears",
         {{"maxEngineTorque", &D::maxEngineTorque, true},
          {"minEngineRPM", &D::minEngineRPM, true},
          {"maxEngineRPM", &D::maxEngineRPM, true},
          {"finalDriveRatio", &D::finalDriveRatio, false},
          {"reverseGearRatio", &D::reverseGearRatio, true},
          {"gearShiftingDelay", &D::gearShiftingDelay, false},
          {"maxSpeed", &D::maxSpeed, true},
          {"maxReverseSpeed", &D::maxReverseSpeed, true}}},
        {"handling",
         {{"brakeTorque", &D::brakeTorque, true},
          {"rearBrakeBalance", &D::rearBrakeBalance, false},
          {"handbrakeTorque", &D::handbrakeTorque, false},
          {"steerAngle", &D::steerAngle, true},
          {"highSpeedSteerAngle", &D::highSpeedSteerAngle, true},
          {"highSpeedSteerAngleAtSpeed", &D::highSpeedSteerAngleAtSpeed, true},
          {"steerHelperLinearVelStrength", &D::steerHelperLinearVelStrength, false},
          {"steerHelperAngularVelStrength", &D::steerHelperAngularVelStrength, false},
          {"tractionHelperStrength", &D::tractionHelperStrength, false},
          {"dragCoefficient", &D::dragCoefficient, false},
          {"frontalArea", &D::frontalArea, false},
          {"rollingResistance", &D::rollingResistance, false},
          {"downforce", &D::downforce, false},
          {"fuelTankCapacity", &D::fuelTankCapacity, false}}},
    };
    static const std::vector<NumberField> none;
    auto it = fields.find(group);
    return it == fields.end() ? none : it->second;
}

bool Number(const json& value, float& out) {
    if (!value.is_number()) return false;
    out = value.get<float>();
    return std::isfinite(out);
}

bool ReadVector3(const json& value, Vector3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    float c[3];
    for (int i = 0; i < 3; ++i)
        if (!Number(value[i], c[i])) return false;
    out = {c[0], c[1], c[2]};
    return true;
}

bool ReadDrive(const json& value, DriveType& out) {
    static const std::map<std::string, DriveType> names{
        {"front", DriveType::FrontWheel}, {"rear", DriveType::RearWheel}, {"all", DriveType::AllWheel}};
    if (!value.is_string()) return false;
    auto it = names.find(value.get<std::string>());
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

bool ReadGearRatios(const json& value, std::vector<float>& out) {
    if (!value.is_array() || value.empty()) return false;
    out.clear();
    for (const json& r : value) {
        float ratio;
        if (!Number(r, ratio) || ratio <= 0) return false;
        out.push_back(ratio);
    }
    return true;
}

// [[rpm share, torque share], ...], rising in rpm.
bool ReadTorqueCurve(const json& value, std::vector<TorquePoint>& out) {
    if (!value.is_array() || value.empty()) return false;
    out.clear();
    for (const json& p : value) {
        TorquePoint point;
        if (!p.is_array() || p.size() != 2 || !Number(p[0], point.rpm) || !Number(p[1], point.torque) ||
            point.torque < 0 || (!out.empty() && point.rpm <= out.back().rpm))
            return false;
        out.push_back(point);
    }
    return true;
}

// The fields that are not plain numbers; each reader says whether the value reads.
bool ReadSpecial(const std::string& group, const std::string& key, const json& value, VehicleDesign& d,
                 bool& known) {
    known = true;
    if (group == "dimensions") {
        if (key == "bodySize") return ReadVector3(value, d.bodySize);
        if (key == "bodyCenter") return ReadVector3(value, d.bodyCenter);
        if (key == "cabinSize") return ReadVector3(value, d.cabinSize);
        if (key == "cabinCenter") return ReadVector3(value, d.cabinCenter);
        if (key == "centerOfMass") return ReadVector3(value, d.centerOfMass);
    } else if (group == "gears") {
        if (key == "drive") return ReadDrive(value, d.drive);
        if (key == "gearRatios") return ReadGearRatios(value, d.gearRatios);
        if (key == "torqueCurve") return ReadTorqueCurve(value, d.torqueCurve);
    } else if (group == "handling") {
        if (key == "useNOS" && value.is_boolean()) {
            d.useNOS = value.get<bool>();
            return true;
        }
        if (key == "useNOS") return false;
    }
    known = false;
    return false;
}

bool ReadGroup(const json& j, const std::string& group, VehicleDesign& design, std::string& error) {
    auto it = j.find(group);
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = "\"" + group + "\" is not an object";
        return false;
    }
    const auto& numbers = NumberFields(group);
    for (const auto& [key, value] : it->items()) {
        bool known = false;
        bool ok = ReadSpecial(group, key, value, design, known);
        for (const NumberField& f : numbers) {
            if (key != f.key) continue;
            known = true;
            float number = 0;
            ok = Number(value, number) && (f.positive ? number > 0 : number >= 0);
            if (ok) design.*f.field = number;
        }
        if (!known) {
            error = group + ": unknown field \"" + key + "\"";
            return false;
        }
        if (!ok) {
            error = group + ": \"" + key + "\" has an impossible value " + value.dump();
            return false;
        }
    }
    return true;
}

bool ReadLivery(const json& j, CarLivery& livery, std::string& error) {
    static const std::map<std::string, CarLivery::Scheme> schemes{
        {"BlackAndWhite", CarLivery::Scheme::BlackAndWhite},
        {"White", CarLivery::Scheme::White},
        {"DarkBlue", CarLivery::Scheme::DarkBlue}};
    auto it = j.find("livery");
    if (it == j.end()) return true;
    CarLivery::Scheme scheme = livery.scheme;
    bool pushBar = livery.pushBar;
    if (!it->is_object()) {
        error = "\"livery\" is not an object";
        return false;
    }
    if (auto s = it->find("scheme"); s != it->end()) {
        auto found = s->is_string() ? schemes.find(s->get<std::string>()) : schemes.end();
        if (found == schemes.end()) {
            error = "livery: unknown scheme " + s->dump();
            return false;
        }
        scheme = found->second;
    }
    if (auto b = it->find("pushBar"); b != it->end()) {
        if (!b->is_boolean()) {
            error = "livery: \"pushBar\" must be true or false";
            return false;
        }
        pushBar = b->get<bool>();
    }
    livery = CarDesigns::Livery(scheme, pushBar);
    return true;
}

}  // namespace

CarLivery CarDesigns::Livery(CarLivery::Scheme scheme, bool pushBar) {
    CarLivery l;
    l.scheme = scheme;
    l.pushBar = pushBar;
    const Color navy{0.06f, 0.14f, 0.45f, 1}, white{0.95f, 0.95f, 0.97f, 1}, black{0.04f, 0.04f, 0.05f, 1};
    switch (scheme) {
        case CarLivery::Scheme::BlackAndWhite:
            l.stripe = navy, l.lettering = black;
            break;
        case CarLivery::Scheme::White:
            l.stripe = navy, l.lettering = navy;
            break;
        case CarLivery::Scheme::DarkBlue:
            l.stripe = white, l.lettering = white;
            break;
    }
    return l;
}

bool CarDesigns::ReadCar(const json& j, FleetCar& car, std::string& error) {
    static const std::vector<std::string> groups{"dimensions", "wheels", "gears", "handling"};
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        bool known = key == "name" || key == "bodyStyle" || key == "livery";
        for (const std::string& g : groups) known = known || key == g;
        if (!known) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    }
    if (auto style = j.find("bodyStyle"); style != j.end()) {
        if (!style->is_string() || style->get<std::string>().empty()) {
            error = "\"bodyStyle\" must be a name";
            return false;
        }
        car.bodyStyle = style->get<std::string>();
    }
    if (!ReadLivery(j, car.livery, error)) return false;
    for (const std::string& g : groups)
        if (!ReadGroup(j, g, car.design, error)) return false;
    if (car.design.minEngineRPM >= car.design.maxEngineRPM) {
        error = "gears: \"minEngineRPM\" must be below \"maxEngineRPM\"";
        return false;
    }
    return true;
}

std::optional<CarDesigns> CarDesigns::FromJson(const json& j, std::string& error) {
    auto list = j.find("cars");
    if (list == j.end() || !list->is_array()) {
        error = "needs a \"cars\" list";
        return std::nullopt;
    }
    CarDesigns designs;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
            Log::Error("car designs: entry ", i, " has no \"name\"; it is left out");
            continue;
        }
        FleetCar car;
        car.name = name->get<std::string>();
        std::string why;
        if (!ReadCar(entry, car, why)) {
            Log::Error("car designs: \"", car.name, "\": ", why, "; the car gets the default design");
            car = FleetCar{};
            car.name = name->get<std::string>();
        }
        car.design.name = car.name;
        designs.cars.push_back(std::move(car));
    }
    return designs;
}

}  // namespace gx::content
