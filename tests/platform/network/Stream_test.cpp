#include "platform/network/Stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/network/StreamSchedule.h"

namespace gx {
namespace {

Stream ReadBack(const Stream& written) { return Stream::ForReading(written.bytes()); }

TEST(StreamTest, FixedPointKeepsEndsAndMiddleExactAndClampsOutOfRange) {
    struct Case {
        float value, lo, hi;
        int bits;
        float expected, tolerance;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 0, 1, 8, 0, 0},       {1, 0, 1, 8, 1, 0},
        {0.5f, 0, 1, 8, 0.5f, 0}, {0, -1, 1, 10, 0, 0},
        {-1, -1, 1, 10, -1, 0},   {0.3f, -1, 1, 10, 0.3f, 1.f / 1022},
        {2, 0, 1, 8, 1, 0},       {-5, -1, 1, 10, -1, 0},
        {nan, 0, 1, 8, 0, 0},     {31.4f, -100, 100, 14, 31.4f, 100.f / 16382},
    };
    for (const Case& c : cases) {
        Stream out = Stream::ForWriting();
        out.SendFixed(c.value, c.lo, c.hi, c.bits);
        EXPECT_EQ(out.bytes().size(), static_cast<size_t>((c.bits + 7) / 8));
        Stream in = ReadBack(out);
        float v = -99;
        ASSERT_TRUE(in.ReceiveFixed(v, c.lo, c.hi, c.bits)) << c.value;
        EXPECT_NEAR(v, c.expected, c.tolerance) << c.value << " in " << c.lo << ".." << c.hi;
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(StreamTest, HalfFloatsRoundTripWithinTheirPrecisionAndClampToTheirRange) {
    struct Case {
        float value, expected, tolerance;
    };
    const Case cases[] = {{0, 0, 0},
                          {1, 1, 0},
                          {-2.5f, -2.5f, 0},
                          {30.123f, 30.123f, 1.f / 64},
                          {-1e-5f, -1e-5f, 6e-8f},
                          {70000, 65504, 0},
                          {-std::numeric_limits<float>::infinity(), -65504, 0}};
    for (const Case& c : cases) {
        Stream out = Stream::ForWriting();
        out.SendHalf(c.value);
        Stream in = ReadBack(out);
        float v = 0;
        ASSERT_TRUE(in.ReceiveHalf(v));
        EXPECT_NEAR(v, c.expected, c.tolerance) << c.value;
    }
}

TEST(StreamTest, PositionsTravelInCentimetresAndAreClampedToTheWorld) {
    struct Case {
        Vector3 value, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{123.456f, 7.891f, -9999.994f}, {123.46f, 7.89f, -9999.99f}},
        {{20000, 1000, -20000}, {10000, 600, -10000}},
        {{std::numeric_limits<float>::quiet_NaN(), -0.004f, 0.006f}, {0, 0, 0.01f}},
    };
    for (const Case& c : cases) {
        Stream out = Stream::ForWriting();
        out.SendPosition(c.value);
        EXPECT_EQ(out.bytes().size(), 8u) << "21 + 17 + 21 bits";
        Stream in = ReadBack(out);
        Vector3 v;
        ASSERT_TRUE(in.ReceivePosition(v));
        EXPECT_LT(Vector3::Distance(v, c.expected), 0.002f)
            << c.value.x << ", " << c.value.y << ", " << c.value.z;
    }
}

TEST(StreamTest, RotationsComeBackAsTheSameRotationWhateverTheSignOrScale) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion tilted = Quaternion::AngleAxis(37, Vector3{0.3f, 1, -0.5f});
    const Quaternion cases[] = {
        Quaternion(0, 0, 0, 1),
        Quaternion(0, 0, 0, -1),
        yaw,
        Quaternion(-yaw.x, -yaw.y, -yaw.z, -yaw.w),
        tilted,
        Quaternion(2 * tilted.x, 2 * tilted.y, 2 * tilted.z, 2 * tilted.w),
        Quaternion(1, 0, 0, 0),
        Quaternion(0, 0, -1, 0),
        Quaternion::Euler(-170, 45, 80),
    };
    for (const Quaternion& q : cases) {
        Stream out = Stream::ForWriting();
        out.SendRotation(q);
        EXPECT_EQ(out.bytes().size(), 4u);
        Stream in = ReadBack(out);
        Quaternion back;
        ASSERT_TRUE(in.ReceiveRotation(back));
        EXPECT_LT(Quaternion::Angle(back, q.Normalized()), 0.2f)
            << q.x << " " << q.y << " " << q.z << " " << q.w;
        EXPECT_NEAR(back.x * back.x + back.y * back.y + back.z * back.z + back.w * back.w, 1, 1e-5f);
    }
    Stream zero = Stream::ForWriting();
    zero.SendRotation(Quaternion(0, 0, 0, 0));
    Stream in = ReadBack(zero);
    Quaternion back(1, 2, 3, 4);
    ASSERT_TRUE(in.ReceiveRotation(back));
    EXPECT_LT(Quaternion::Angle(back, Quaternion(0, 0, 0, 1)), 0.01f) << "no rotation reads as none";
}

TEST(StreamTest, BoolsShareBytesAndEveryKindReadsBackInOrder) {
    Stream out = Stream::ForWriting();
    for (int i = 0; i < 8; ++i) out.SendNext(i % 3 == 0);
    EXPECT_EQ(out.bytes().size(), 1u) << "eight flags in one byte";
    out.SendNext(-1);
    out.SendNext(INT_MAX);
    out.SendNext(INT_MIN);
    out.SendRanged(70, 0, 63);
    out.SendRanged(-3, 0, 63);
    out.SendNext(std::string("name"));
    out.SendNext(1.5f);
    out.SendNext(true);

    Stream in = ReadBack(out);
    for (int i = 0; i < 8; ++i) {
        bool b = false;
        ASSERT_TRUE(in.ReceiveNext(b));
        EXPECT_EQ(b, i % 3 == 0);
    }
    int a = 0, b = 0, c = 0, gear = 0, low = 9;
    std::string name;
    float f = 0;
    bool last = false;
    ASSERT_TRUE(in.ReceiveNext(a) && in.ReceiveNext(b) && in.ReceiveNext(c) &&
                in.ReceiveRanged(gear, 0, 63) && in.ReceiveRanged(low, 0, 63) && in.ReceiveNext(name) &&
                in.ReceiveNext(f) && in.ReceiveNext(last));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, INT_MAX);
    EXPECT_EQ(c, INT_MIN);
    EXPECT_EQ(gear, 63) << "clamped";
    EXPECT_EQ(low, 0) << "clamped";
    EXPECT_EQ(name, "name");
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(last);
    EXPECT_TRUE(in.AtEnd());
}

TEST(StreamTest, MalformedDataFailsAndLeavesTheValueAsItWas) {
    auto bytes = [](std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); };
    Stream heavy = Stream::ForWriting();  // a rotation whose three kept parts are all at their largest
    heavy.SendRanged(0, 0, 3);
    for (int i = 0; i < 3; ++i) heavy.SendFixed(1, -0.70710678f, 0.70710678f, Stream::kRotationBits);
    Stream high = Stream::ForWriting();  // a height code past 600 m
    high.SendRanged(1 << 20, 0, (1 << 21) - 1);
    high.SendRanged((1 << 17) - 1, 0, (1 << 17) - 1);
    high.SendRanged(1 << 20, 0, (1 << 21) - 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        bool (*read)(Stream&);
    };
    const Case cases[] = {
        {"fixed point code past the last step", bytes({0xFF}),
         [](Stream& s) {
             float v = 7;
             return s.ReceiveFixed(v, 0, 1, 8) || v != 7;
         }},
        {"half float infinity", bytes({0x00, 0x7C}),
         [](Stream& s) {
             float v = 7;
             return s.ReceiveHalf(v) || v != 7;
         }},
        {"float NaN", bytes({0x00, 0x00, 0xC0, 0x7F}),
         [](Stream& s) {
             float v = 7;
             return s.ReceiveNext(v) || v != 7;
         }},
        {"varint longer than 32 bits", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         [](Stream& s) {
             int v = 7;
             return s.ReceiveNext(v) || v != 7;
         }},
        {"rotation whose three parts outweigh a unit", heavy.bytes(),
         [](Stream& s) {
             Quaternion q;
             return s.ReceiveRotation(q);
         }},
        {"height above the world", high.bytes(),
         [](Stream& s) {
             Vector3 p{1, 2, 3};
             return s.ReceivePosition(p) || p.x != 1;
         }},
        {"string longer than the data", bytes({10, 'a'}),
         [](Stream& s) {
             std::string v;
             return s.ReceiveNext(v);
         }},
        {"short position", bytes({1, 2, 3}),
         [](Stream& s) {
             Vector3 p;
             return s.ReceivePosition(p);
         }},
        {"nothing at all", bytes({}),
         [](Stream& s) {
             bool b;
             return s.ReceiveNext(b);
         }},
    };
    for (const Case& c : cases) {
        Stream in = Stream::ForReading(c.data);
        EXPECT_FALSE(c.read(in)) << c.what;
        EXPECT_FALSE(in.ok()) << c.what;
        bool after = false;
        EXPECT_FALSE(in.ReceiveNext(after)) << c.what << ": later reads fail too";
    }
    // Data left over is not the stream the reader expected either.
    Stream in = Stream::ForReading(bytes({0x01, 0x00}));
    bool b = false;
    ASSERT_TRUE(in.ReceiveNext(b));
    EXPECT_FALSE(in.AtEnd());
}

TEST(StreamScheduleTest, AViewAtRestSendsItsKeepAliveAndAChangingOneEveryTick) {
    StreamSchedule schedule;          // 0.5 s keep-alive
    constexpr double kTick = 0.0625;  // 16 a second, exact in binary: no drift in the key frames' times
    auto run = [&](double from, double to, bool changing) {
        int sent = 0;
        uint8_t counter = 0;
        for (double t = from; t < to - 1e-9; t += kTick) {
            const bool key = schedule.KeyFrameDue(t);
            std::vector<uint8_t> frame = {changing ? ++counter : uint8_t(0)};
            sent += schedule.Accept(frame, key, t) ? 1 : 0;
        }
        return sent;
    };
    EXPECT_EQ(run(0, 1, false), 2) << "at rest from the start: the key frames only";
    EXPECT_EQ(run(1, 3, false), 4) << "at rest: 2 a second";
    EXPECT_EQ(run(3, 5.25, true), 36) << "moving: every tick";
    EXPECT_EQ(run(5.25, 7, false), 1 + 1 + 3)
        << "stopping: the last change and its repeat, then the keep-alive";
}

}  // namespace
}  // namespace gx

// A room's beat is the same on every client, and the rooms of a server spread over the interval.
TEST(StreamScheduleTest, RoomBeatsAreFixedPerRoomAndSpreadOverTheInterval) {
    EXPECT_EQ(gx::RoomBeatPhase("load-7"), gx::RoomBeatPhase(std::string("load-") + "7"));
    EXPECT_NE(gx::RoomBeatPhase("load-7"), gx::RoomBeatPhase("load-8"));
    int tenths[10] = {};
    for (int i = 0; i < 200; ++i) {
        const double phase = gx::RoomBeatPhase("room " + std::to_string(i));
        ASSERT_GE(phase, 0.0);
        ASSERT_LT(phase, 1.0);
        ++tenths[static_cast<int>(phase * 10)];
    }
    for (int n : tenths) EXPECT_GT(n, 5);  // about 20 each; none empty or nearly so
}
