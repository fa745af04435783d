#include "content/world/WindowLights.h"

#include <gtest/gtest.h>

#include "content/world/BuildingKit.h"
#include "content/world/CityBuilder.h"
#include "platform/engine/Shape.h"
#include "platform/sky/SkyController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using content::TrafficSignalCycle;
using content::WindowLights;

class WindowLightsTest : public EngineFixture {
protected:
    MaterialPtr WindowMaterial(const char* name) {
        for (Shape* s : engine->FindObjectsOfType<Shape>())
            if (s->material && s->material->name == name) return s->material;
        return nullptr;
    }
    static bool Lit(const MaterialPtr& m) { return m->IsKeywordEnabled("_EMISSION"); }
};

TEST_F(WindowLightsTest, WindowsLightUpInTheEveningAndGoDarkSetBySetTowardsMorning) {
    content::CityObjects city = content::BuildCity(*engine, content::CityLayout{});
    Frame();
    MaterialPtr evening = WindowMaterial(content::kWindowEvening);
    MaterialPtr night = WindowMaterial(content::kWindowNight);
    MaterialPtr dark = WindowMaterial(content::kWindowDark);
    ASSERT_TRUE(evening && night && dark) << "every kind of window is on some wall";
    struct Hour {
        float hour;
        bool evening, night;
    };
    // The clock only runs forward, so the hours are visited in order, across midnight.
    const Hour hours[] = {{16, false, false}, {18.5f, true, false}, {21, true, true},
                          {1, false, true},   {6.2f, false, false}, {12, false, false}};
    for (const Hour& h : hours) {
        SCOPED_TRACE(h.hour);
        city.sky->SetTimeOfDay(h.hour);
        Frame();
        EXPECT_EQ(Lit(evening), h.evening);
        EXPECT_EQ(Lit(night), h.night);
        EXPECT_FALSE(Lit(dark));
    }
}

TEST_F(WindowLightsTest, ACityBuiltAtNightStartsWithItsWindowsLit) {
    content::CityLayout layout;
    layout.startHour = 22;
    content::BuildCity(*engine, layout);
    EXPECT_TRUE(Lit(WindowMaterial(content::kWindowEvening))) << "before the first frame";
}

TEST(TrafficSignalCycleTest, TheTwoDirectionsNeverShowGreenTogether) {
    TrafficSignalCycle cycle;
    const float period = 2 * (cycle.greenSeconds + cycle.amberSeconds);
    int greens = 0;
    for (float t = 0; t < 2 * period; t += 0.25f) {
        auto x = cycle.LampAt(true, t), z = cycle.LampAt(false, t);
        ASSERT_FALSE(x != TrafficSignalCycle::Red && z != TrafficSignalCycle::Red) << t;
        greens += x == TrafficSignalCycle::Green ? 1 : 0;
    }
    EXPECT_NEAR(greens * 0.25f, 2 * cycle.greenSeconds, 0.5f);
    EXPECT_EQ(cycle.LampAt(true, cycle.greenSeconds + 1), TrafficSignalCycle::Amber);
}

}  // namespace
}  // namespace gx::test
