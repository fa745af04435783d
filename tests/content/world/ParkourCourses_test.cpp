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
    float topSpeed = 0;     // km/h
    float worstSide = 0;    // metres off the middle while on the narrowest piece driven
    std::string fellAt;     // how far along, when it fell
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

    CourseRun Drive(size_t courseIndex, const std::string& car, Vector3 localStart) {
        const ParkourCourseSet::Course& course = courses->courses[courseIndex];
        ParkourPlan plan = ParkourPlan::Make(course, courses->places);
        auto built = content::BuildParkourCourses(*engine, *courses);
        GameObject* root = built[courseIndex];
        root->SetActive(true);
        Transform& frame = root->transform();
        GameObject* o = engine->Instantiate("Player Cars/" + car, frame.TransformPoint(localStart), frame.rotation());
        auto* controller = o->GetComponent<VehicleController>();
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
            run.topSpeed = std::max(run.topSpeed, controller->speed);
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

TEST_F(CourseDrive, Explore) {
    for (const content::FleetCar& car : content::Fleet())
        for (size_t c = 0; c < courses->courses.size(); ++c) {
            ParkourPlan plan = ParkourPlan::Make(courses->courses[c], courses->places);
            std::vector<std::pair<std::string, Vector3>> starts = {{"start 0", plan.startPlaces[0].position},
                                                                   {"start 7", plan.startPlaces[7].position}};
            for (size_t a = 0; a < plan.respawnAreas.size(); ++a)
                starts.push_back({"area " + std::to_string(a), plan.respawnAreas[a].places[0].position});
            for (auto& [label, at] : starts) {
                TearDown();
                SetUp();
                CourseRun run = Drive(c, car.name, at);
                std::printf("%-14s %-16s %-8s %s %.1fs top %.0f %s\n", car.name.c_str(),
                            courses->courses[c].name.c_str(), label.c_str(), run.finished ? "OK  " : "FAIL",
                            run.seconds, run.topSpeed, run.fellAt.c_str());
            }
        }
}

}  // namespace
}  // namespace gx::test
