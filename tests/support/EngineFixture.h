#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Statics.h"

namespace gx::test {

// A fresh headless platform and engine per test, with every static event and instance reset.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        platform = Platform::CreateHeadless();
        engine = std::make_unique<Engine>(*platform);
        Random::Seed(1);
    }
    void TearDown() override {
        engine.reset();
        platform.reset();
        Statics::ResetAll();
    }
    void Frame(double seconds = 1.0 / 60.0) { engine->Advance(seconds); }
    void Frames(int n, double seconds = 1.0 / 60.0) { engine->RunFrames(n, seconds); }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;
};

}  // namespace gx::test
