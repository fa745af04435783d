/*
 * Checks how a colour is stored as a preference string, and the separate readable text that
 * becomes part of a bought colour's key. The stored form is Base64 over a zero tag byte followed
 * by little-endian floats, and it must return the exact bits. Text that cannot be decoded reads as
 * the clear colour; a log line tells damaged data from data that is absent or too short. The
 * fixture captures the log so that tests can check for both.
 */
#include "game/profile/StoredColor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "game/profile/GX_Keys.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace gx {
namespace {

class StoredColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink_ = Log::SetSink([this](LogLevel, const std::string& line) { logged_.push_back(line); });
    }
    // The sink captures this fixture, so the old one must return before the fixture is destroyed.
    void TearDown() override { Log::SetSink(oldSink_); }

    std::vector<std::string> logged_;
    Log::Sink oldSink_;
    MemoryPrefsStore prefs_;
};

// Compares bit patterns because float equality treats 0 and -0 as the same and would miss a lost
// sign.
void ExpectSameBits(const Color& actual, const Color& expected) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.r), std::bit_cast<std::uint32_t>(expected.r));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.g), std::bit_cast<std::uint32_t>(expected.g));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.b), std::bit_cast<std::uint32_t>(expected.b));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.a), std::bit_cast<std::uint32_t>(expected.a));
}

// One tag byte and four 4-byte floats make 17 bytes, which Base64 turns into 24 characters ending
// in a single padding sign.
TEST_F(StoredColorTest, EncodesTheTaggedLittleEndianFloatArray) {
    // 00 | 0000803F | 0000003F | 00000000 | 0000803F
    EXPECT_EQ(EncodeColor({1.f, 0.5f, 0.f, 1.f}), "AAAAgD8AAAA/AAAAAAAAgD8=");
    EXPECT_EQ(DecodeColor("AAAAgD4AAAA/AABAPwAAgD8="), Color(0.25f, 0.5f, 0.75f, 1.f));
}

TEST_F(StoredColorTest, ColoursRoundTripExactlyThroughTheStore) {
    const std::string key = keys::BodyColor("Interceptor(Clone)");
    // Covers values with no exact binary form, negative zero, the smallest denormal, and
    // components outside 0 to 1, which must not be clamped.
    const std::vector<Color> colors = {
        {1.f, 0.5f, 0.f, 1.f},
        {0.1f, 1.f / 3.f, -0.f, 0.999f},
        {std::numeric_limits<float>::denorm_min(), -2.5f, 1e30f, 0.f},
    };
    for (const Color& color : colors) {
        SetColor(prefs_, key, color);
        ExpectSameBits(GetColor(prefs_, key), color);
    }
    EXPECT_TRUE(logged_.empty());
}

TEST_F(StoredColorTest, AbsentOrEmptyColourIsClearWithoutComplaint) {
    EXPECT_EQ(GetColor(prefs_, keys::BodyColor("Interceptor(Clone)")), Color::Clear());
    EXPECT_EQ(DecodeColor(""), Color::Clear());
    prefs_.SetInt("wrongType", 5);  // a get of another type reads as absent
    EXPECT_EQ(GetColor(prefs_, "wrongType"), Color::Clear());
    EXPECT_TRUE(logged_.empty());
}

TEST_F(StoredColorTest, MalformedTextReadsAsClear) {
    struct Case {
        const char* name;
        const char* text;
        bool logged;  // rejected outright, as opposed to a valid but short array
    };
    // A partial float is 7 bytes, the tag plus 6, which is not a whole number of floats, so it is
    // rejected and logged. Three floats are 13 well-formed bytes: too few for a colour, but
    // silent.
    const Case cases[] = {
        {"not Base64", "not a colour!", true},
        {"missing padding", "AAAAgD8AAAA/AAAAAAAAgD8", true},
        {"padding inside", "AA==AAAAgD8AAAA/AAAAAAAAgD8=", true},
        {"excess padding", "AAAAgD8AAAA/AAAAAAAAg===", true},
        {"line break", "AAAAgD8AAAA/\nAAAAAAAAgD8=", true},
        {"url-safe alphabet", "AAAAgD8AAAA_AAAAAAAAgD8=", true},
        {"tag not a float array", "AQAAgD8AAAA/AAAAAAAAgD8=", true},
        {"partial float", "AAAAgD8AAA==", true},
        {"three floats", "AAAAgD8AAAA/AAAAAA==", false},
        {"tag only", "AA==", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store read at the end of each case may log as well, so the list is emptied before
        // the next count.
        logged_.clear();
        EXPECT_EQ(DecodeColor(c.text), Color::Clear());
        EXPECT_EQ(logged_.size(), c.logged ? 1u : 0u);
        prefs_.SetString("c", c.text);
        EXPECT_EQ(GetColor(prefs_, "c"), Color::Clear());
    }
}

TEST_F(StoredColorTest, ExtraFloatsAfterTheFourComponentsAreIgnored) {
    // This text holds 21 bytes, the tag and five floats; the fifth is dropped without affecting
    // the colour.
    EXPECT_EQ(DecodeColor("AAAAgD4AAAA/AABAPwAAgD8AABBB"), Color(0.25f, 0.5f, 0.75f, 1.f));
}

// A decimal comma, as a process locale might give iostreams.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// The text goes into a preference key, so a decimal comma from the locale would make an already
// bought colour impossible to find.
TEST(ColorTextTest, UsesThreeFixedDecimalsWithADotInAnyLocale) {
    // The new locale takes ownership of the facet, so nothing here deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    struct Case {
        Color color;
        const char* text;
    };
    // Values are rounded, not cut off: 0.9996 becomes 1.000 and 0.0004 becomes 0.000. Components
    // above 1 are printed as they are.
    const Case cases[] = {
        {{1.f, 0.5f, 0.f, 1.f}, "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {{0.1234f, 0.9996f, 0.0004f, 12.5f}, "RGBA(0.123, 1.000, 0.000, 12.500)"},
        {{-0.25f, 0.f, 0.f, 0.f}, "RGBA(-0.250, 0.000, 0.000, 0.000)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorText(c.color), c.text);
    EXPECT_EQ(keys::BodyColorBought("Interceptor(Clone)", ColorText({1.f, 0.5f, 0.f, 1.f})),
              "Interceptor(Clone)BodyColorRGBA(1.000, 0.500, 0.000, 1.000)");
    // The global locale belongs to the whole process, so it is put back for the tests that follow.
    std::locale::global(previous);
}

}  // namespace
}  // namespace gx
