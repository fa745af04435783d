#include "content/vehicles/CarDesigns.h"

#include <gtest/gtest.h>

#include <set>

#include "content/vehicles/CarTemplates.h"
#include "platform/engine/Resources.h"
#include "support/AssetDir.h"

namespace gx::test {
namespace {

using content::CarDesigns;
using content::FleetCar;

TEST(CarDesignsTest, TheShippedFileGivesEveryCatalogueCarItsOwnDesign) {
    Resources::ClearCache();
    const std::vector<FleetCar> fleet = content::Fleet();
    const std::vector<std::string> catalogue{"PatrolSedan",    "CityCompact",    "InterceptorSUV",
                                             "TacticalVan",    "HighwayPursuit", "MuscleCruiser",
                                             "SupercarPursuit"};
    const std::vector<std::string> styles{"sedan", "compact", "suv", "van", "highway", "muscle", "supercar"};
    ASSERT_EQ(fleet.size(), catalogue.size());
    std::set<float> masses;
    for (size_t i = 0; i < fleet.size(); ++i) {
        EXPECT_EQ(fleet[i].name, catalogue[i]);
        EXPECT_EQ(fleet[i].design.name, catalogue[i]);
        EXPECT_EQ(fleet[i].bodyStyle, styles[i]);
        masses.insert(fleet[i].design.mass);
    }
    EXPECT_EQ(masses.size(), fleet.size()) << "no car fell back to the default design";
    EXPECT_EQ(content::FindFleetCar("TacticalVan")->design.drive, DriveType::RearWheel);
    EXPECT_EQ(content::FindFleetCar("CityCompact")->design.drive, DriveType::FrontWheel);
    EXPECT_EQ(content::FindFleetCar("SupercarPursuit")->livery.scheme, content::CarLivery::Scheme::DarkBlue);
    EXPECT_FALSE(content::FindFleetCar("Mystery Car"));
}

TEST(CarDesignsTest, AnEntryReadsEveryGroupAndKeepsTheDefaultsItLeavesOut) {
    auto j = nlohmann::json::parse(R"({
        "name": "Test", "bodyStyle": "van",
        "livery": {"scheme": "BlackAndWhite", "pushBar": false},
        "dimensions": {"mass": 2000, "bodySize": [2, 1.5, 5]},
        "wheels": {"wheelRadius": 0.4, "tireGrip": 0.9},
        "gears": {"drive": "all", "gearRatios": [3, 2, 1], "torqueCurve": [[0, 0.5], [1, 1]]},
        "handling": {"brakeTorque": 1500, "useNOS": true}})");
    FleetCar car;
    std::string error;
    ASSERT_TRUE(CarDesigns::ReadCar(j, car, error)) << error;
    const VehicleDesign defaults;
    EXPECT_EQ(car.bodyStyle, "van");
    EXPECT_EQ(car.livery.scheme, content::CarLivery::Scheme::BlackAndWhite);
    EXPECT_FALSE(car.livery.pushBar);
    EXPECT_EQ(car.design.mass, 2000);
    EXPECT_EQ(car.design.bodySize, (Vector3{2, 1.5f, 5}));
    EXPECT_EQ(car.design.bodyCenter, defaults.bodyCenter);
    EXPECT_FLOAT_EQ(car.design.wheelRadius, 0.4f);
    EXPECT_FLOAT_EQ(car.design.tireGrip, 0.9f);
    EXPECT_EQ(car.design.wheelBase, defaults.wheelBase);
    EXPECT_EQ(car.design.drive, DriveType::AllWheel);
    EXPECT_EQ(car.design.gearRatios, (std::vector<float>{3, 2, 1}));
    ASSERT_EQ(car.design.torqueCurve.size(), 2u);
    EXPECT_EQ(car.design.torqueCurve[1].torque, 1);
    EXPECT_EQ(car.design.brakeTorque, 1500);
    EXPECT_TRUE(car.design.useNOS);
    EXPECT_EQ(car.design.maxSpeed, defaults.maxSpeed);
}

TEST(CarDesignsTest, AFaultyEntryIsRejectedWithItsReason) {
    struct Case {
        const char* entry;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"handling": {"brakeTorqe": 1500}})", "unknown field \"brakeTorqe\""},
        {R"({"handling": {"brakeTorque": "strong"}})", "\"brakeTorque\""},
        {R"({"dimensions": {"mass": -5}})", "\"mass\""},
        {R"({"wheels": {"wheelRadius": 0}})", "\"wheelRadius\""},
        {R"({"dimensions": {"bodySize": [1, 2]}})", "\"bodySize\""},
        {R"({"gears": {"drive": "sideways"}})", "\"drive\""},
        {R"({"gears": {"gearRatios": []}})", "\"gearRatios\""},
        {R"({"gears": {"torqueCurve": [[0.5, 1], [0.2, 0.8]]}})", "\"torqueCurve\""},
        {R"({"gears": {"minEngineRPM": 7000, "maxEngineRPM": 6000}})", "minEngineRPM"},
        {R"({"livery": {"scheme": "Tartan"}})", "scheme"},
        {R"({"wheels": []})", "\"wheels\" is not an object"},
        {R"({"colour": "red"})", "unknown field \"colour\""},
    };
    for (const Case& c : cases) {
        FleetCar car;
        std::string error;
        EXPECT_FALSE(CarDesigns::ReadCar(nlohmann::json::parse(c.entry), car, error)) << c.entry;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.entry << " gave: " << error;
    }
}

TEST(CarDesignsTest, AFaultyEntryLeavesItsCarOnTheDefaultDesignAndTheOthersIntact) {
    AssetDir assets;
    assets.Write("CarDesigns", R"({"type": "CarDesigns", "cars": [
        {"name": "Heavy", "dimensions": {"mass": 3000}},
        {"name": "Broken", "bodyStyle": "van", "dimensions": {"mass": "lots"}},
        {"bodyStyle": "nameless"},
        "not a car"]})");
    const std::vector<FleetCar> fleet = content::Fleet();
    ASSERT_EQ(fleet.size(), 2u);
    EXPECT_EQ(fleet[0].design.mass, 3000);
    EXPECT_EQ(fleet[1].name, "Broken");
    EXPECT_EQ(fleet[1].design.name, "Broken");
    EXPECT_EQ(fleet[1].design.mass, VehicleDesign{}.mass);
    EXPECT_EQ(fleet[1].bodyStyle, "sedan") << "nothing of a faulty entry is half taken";
}

TEST(CarDesignsTest, AMissingOrMalformedFileLeavesTheFleetEmpty) {
    for (const char* file : {"", R"({"type": "CarDesigns", "cars": {"name": "PatrolSedan"}})",
                             R"({"type": "PlayerCars", "cars": []})", "{ not json"}) {
        AssetDir assets;
        if (*file) assets.Write("CarDesigns", file);
        EXPECT_TRUE(content::Fleet().empty()) << file;
    }
}

}  // namespace
}  // namespace gx::test
