#include "content/world/ParkourCourses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/audio/SynthesizedClips.h"
#include "content/vehicles/CarTemplates.h"
#include "content/world/CityBuilder.h"
#include "content/world/CityPlan.h"
#include "platform/engine/Resources.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using content::ParkourCourseSet;
using content::ParkourPlan;

std::shared_ptr<ParkourCourseSet> ShippedCourses() {
    Resources::SetAssetsDir(GX_SOURCE_DIR "/assets");
    Resources::ClearCache();
    return Resources::Load<ParkourCourseSet>(ParkourCourseSet::kResourceName);
}

// Where a run over a course ended.
struct CourseRun {
    bool finished = false;
    float seconds = 0;
    std::string fellAt;  // how far along the course, when it fell
};

TEST(ParkourCourseSetTest, MalformedCoursesAreRefusedWithWhatIsWrong) {
    auto course = [](const std::string& pieces) {
        return R"({"courses": [{"name": "T", "start": [0, 0], "height": 12, "pieces": [)" + pieces + "]}]}";
    };
    const std::string start = R"({"kind": "deck", "length": 40, "width": 12, "role": "start"})";
    const std::string finish = R"({"kind": "deck", "length": 40, "width": 12, "role": "finish"})";
    struct Case {
        std::string json;
        std::string error;  // a part of the message; empty: accepted
    } cases[] = {
        {course(start + "," + finish), ""},
        {R"({"courses": []})", "non-empty \"courses\""},
        {R"({"courses": [{"start": [0, 0], "height": 12, "pieces": []}]})", "has no pieces"},
        {R"({"courses": [{"height": 12, "pieces": []}]})", "\"start\": [x, z]"},
        {course(finish + "," + start), "must begin with its start deck"},
        {course(start), "must end with its finish deck"},
        {course(start + R"(,{"kind": "tube", "length": 5, "width": 3},)" + finish),
         "unknown \"kind\" \"tube\""},
        {course(start + R"(,{"kind": "beam", "length": 5},)" + finish), "needs \"width\""},
        {course(start + R"(,{"kind": "beam", "length": -5, "width": 3},)" + finish), "above 0"},
        {course(start + R"(,{"kind": "beam", "length": 5, "width": 3, "role": "respawn"},)" + finish),
         "not a deck"},
        {course(start + R"(,{"kind": "gap", "length": 5, "drop": 6},)" + finish), "lower than 8 m"},
        {course(start + R"(,{"kind": "gap", "length": 5},{"kind": "gap", "length": 5},)" + finish),
         "a gap must follow"},
        {course(start + R"(,{"kind": "deck", "length": 10, "width": 12, "role": "respawn"},)" + finish),
         "too small for 8 places"},
        {course(start + R"(,{"kind": "ramp", "length": 10, "width": 6, "rise": "up"},)" + finish),
         "\"rise\" must be a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto set = ParkourCourseSet::FromJson(nlohmann::json::parse(c.json), error);
        EXPECT_EQ(set.has_value(), c.error.empty()) << c.json << ": " << error;
        if (!c.error.empty()) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// The shipped courses: high over their dead zones, with narrow beams and places for every slot, in the
// grass beyond the city's outer roads.
TEST(ParkourCourseSetTest, TheShippedCoursesStandHighOverTheirDeadZonesClearOfTheRoads) {
    auto courses = ShippedCourses();
    ASSERT_TRUE(courses);
    ASSERT_EQ(courses->courses.size(), 3u);
    content::CityPlan city = content::CityPlan::Generate(content::LoadCityLayout());
    for (const ParkourCourseSet::Course& course : courses->courses) {
        SCOPED_TRACE(course.name);
        ParkourPlan plan = ParkourPlan::Make(course, courses->places);
        EXPECT_EQ(plan.startPlaces.size(), 8u);
        EXPECT_GE(plan.respawnAreas.size(), 2u);
        for (const auto& area : plan.respawnAreas) EXPECT_EQ(area.places.size(), 8u);
        float top = course.height;
        EXPECT_LE(top, 16);
        int beams = 0, jumps = 0, ramps = 0;
        for (const ParkourCourseSet::Piece& p : course.pieces) {
            beams += p.kind == ParkourCourseSet::Kind::Beam;
            jumps += p.kind == ParkourCourseSet::Kind::Gap;
            ramps += p.kind == ParkourCourseSet::Kind::Ramp;
            if (p.kind == ParkourCourseSet::Kind::Beam) {
                EXPECT_GE(p.width, 3.2f);
                EXPECT_LE(p.width, 3.6f);
            }
            top += p.kind == ParkourCourseSet::Kind::Ramp ? p.rise : -p.drop;
            EXPECT_GE(top, 10);
            EXPECT_LE(top, 16);
        }
        EXPECT_GE(beams, 1);
        EXPECT_GE(jumps + ramps, 2);
        const ParkourPlan::Volume& dead = plan.deadZone;
        EXPECT_LT(dead.center.y + dead.size.y / 2, plan.lowestTop - 2) << "under every deck";
        EXPECT_GT(dead.size.z, plan.length) << "longer than the course";
        // The dead zone's corners, in the world: on the ground, off every road.
        float yaw = course.heading * 3.14159265f / 180;
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                float lx = dead.center.x + sx * dead.size.x, lz = dead.center.z + sz * dead.size.z;
                float x = course.start.x + lx * std::cos(yaw) + lz * std::sin(yaw);
                float z = course.start.y - lx * std::sin(yaw) + lz * std::cos(yaw);
                EXPECT_GT(x, city.ground.minX);
                EXPECT_LT(x, city.ground.maxX);
                EXPECT_GT(z, city.ground.minZ);
                EXPECT_LT(z, city.ground.maxZ);
                for (const auto& road : city.roadAreas)
                    EXPECT_FALSE(x > road.minX && x < road.maxX && z > road.minZ && z < road.maxZ)
                        << "corner " << x << ", " << z << " on a road";
            }
    }
}

// A player's drive: full throttle, steering only to hold the middle of the course.
class CourseDrive : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterSynthesizedClips();
        content::SynthesizedClips::InstallVehicleClips(*engine);
        content::RegisterCarTemplates();
        courses = ShippedCourses();
        ASSERT_TRUE(courses);
    }

    CourseRun Drive(size_t courseIndex, const std::string& car, Vector3 localStart, float engineShare) {
        const ParkourCourseSet::Course& course = courses->courses[courseIndex];
        ParkourPlan plan = ParkourPlan::Make(course, courses->places);
        auto built = content::BuildParkourCourses(*engine, *courses);
        GameObject* root = built[courseIndex];
        root->SetActive(true);
        Transform& frame = root->transform();
        GameObject* o =
            engine->Instantiate("Player Cars/" + car, frame.TransformPoint(localStart), frame.rotation());
        auto* controller = o->GetComponent<VehicleController>();
        controller->maxEngineTorque *= engineShare;
        auto source = std::make_unique<ScriptVehicleInput>();
        VehicleInput& in = source->values;
        controller->SetInputSource(std::move(source));
        CourseRun run;
        for (int frameCount = 0; frameCount < 60 * 90; ++frameCount) {
            Vector3 at = frame.InverseTransformPoint(o->transform().position());
            in.throttle = 1;
            in.steer = content::CourseMiddleSteer(frame, o->transform());
            engine->Advance(1.0 / 60);
            run.seconds += 1.f / 60;
            if (at.z > plan.finish.center.z + 1) {
                run.finished = true;
                return run;
            }
            if (at.y < plan.lowestTop - 3) {
                run.fellAt = std::to_string(static_cast<int>(at.z)) + " m (x " + std::to_string(at.x) + ")";
                return run;
            }
        }
        return run;
    }

    std::shared_ptr<ParkourCourseSet> courses;
};

// Every car of the fleet finishes every course at full throttle, holding the middle, from rest: from
// the front start place (the shortest run-up), the outermost one, and the front place of every
// respawn area. Again with three quarters of its engine, so that a retune of the cars does not leave a
// jump just out of reach.
TEST_F(CourseDrive, EveryCarFinishesEveryCourseFromEveryPlaceItCanStartFrom) {
    for (float engine : {1.f, 0.75f})
        for (const content::FleetCar& car : content::Fleet())
            for (size_t c = 0; c < courses->courses.size(); ++c) {
                ParkourPlan plan = ParkourPlan::Make(courses->courses[c], courses->places);
                std::vector<std::pair<std::string, Vector3>> starts = {
                    {"front start place", plan.startPlaces.front().position},
                    {"outermost start place", plan.startPlaces.back().position}};
                for (size_t a = 0; a < plan.respawnAreas.size(); ++a)
                    starts.push_back(
                        {"respawn area " + std::to_string(a), plan.respawnAreas[a].places.front().position});
                for (auto& [label, at] : starts) {
                    SCOPED_TRACE(car.name + " on " + courses->courses[c].name + " from the " + label +
                                 " at " + std::to_string(static_cast<int>(engine * 100)) + "% engine");
                    TearDown();
                    SetUp();
                    CourseRun run = Drive(c, car.name, at, engine);
                    EXPECT_TRUE(run.finished) << "fell at " << run.fellAt << " after " << run.seconds << " s";
                }
            }
}

}  // namespace
}  // namespace gx::test
