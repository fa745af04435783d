#include "content/world/ParkourCourses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/audio/SynthesizedClips.h"
#include "content/vehicles/CarTemplates.h"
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

// A player's drive: full throttle, steering only to hold the middle of the course.
class CourseDrive : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterSynthesizedClips();
        content::SynthesizedClips::InstallVehicleClips();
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
        GameObject* o = engine->Instantiate("Player Cars/" + car, frame.TransformPoint(localStart), frame.rotation());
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
                    starts.push_back({"respawn area " + std::to_string(a), plan.respawnAreas[a].places.front().position});
                for (auto& [label, at] : starts) {
                    SCOPED_TRACE(car.name + " on " + courses->courses[c].name + " from the " + label + " at " +
                                 std::to_string(static_cast<int>(engine * 100)) + "% engine");
                    TearDown();
                    SetUp();
                    CourseRun run = Drive(c, car.name, at, engine);
                    EXPECT_TRUE(run.finished) << "fell at " << run.fellAt << " after " << run.seconds << " s";
                }
            }
}

}  // namespace
}  // namespace gx::test
