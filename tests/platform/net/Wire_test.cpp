#include "platform/net/Wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/RoomProtocol.h"

namespace gx {
namespace {

TEST(Wire, EveryValueTypeRoundTrips) {
    // The list mixes in edge values: the null value, the lowest int32 and an empty string.
    // Comparison is exact, floats included, so the encoding may not round.
    const std::vector<NetValue> values = {
        NetValue{},
        true,
        int32_t{-99},
        int32_t{std::numeric_limits<int32_t>::min()},
        3.5f,
        uint8_t{16},
        std::string("free"),
        std::string(),
        Vec3f{1, -2, 3.25f},
        Quatf{0, 0.7071f, 0, 0.7071f},
        std::vector<int32_t>{1, -2, 300000},
    };
    ByteWriter w;
    WriteValues(w, values);
    ByteReader r(w.Bytes());
    std::vector<NetValue> back;
    ASSERT_TRUE(ReadValues(r, back, ValueLimits{}));
    // Catches a decoder that gets the values right but leaves bytes unread.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back, values);
}

TEST(Wire, VarintsUseFewBytesAndRejectOverlongForms) {
    ByteWriter w;
    // A varint byte carries seven bits of the number. 127 just fits in one byte; 0xFFFFFFFF needs
    // 32 bits and so five bytes, which brings the total size to 1 + 5 = 6.
    w.WriteVarU32(127);
    EXPECT_EQ(w.Size(), 1u);
    w.WriteVarU32(0xFFFFFFFFu);
    EXPECT_EQ(w.Size(), 6u);
    ByteReader r(w.Bytes());
    uint32_t a = 0, b = 0;
    EXPECT_TRUE(r.ReadVarU32(a) && r.ReadVarU32(b));
    EXPECT_EQ(a, 127u);
    EXPECT_EQ(b, 0xFFFFFFFFu);

    // Four bytes supply 28 bits, so the fifth may add 4 more. 0x1F has five bits set, which would
    // put a one at bit 32, beyond a uint32_t.
    const std::vector<uint8_t> tooWide{0xFF, 0xFF, 0xFF, 0xFF, 0x1F};
    ByteReader bad(tooWide);
    uint32_t v = 0;
    EXPECT_FALSE(bad.ReadVarU32(v));
}

// The name is printed on failure, since a loop over rows would not otherwise show which one broke.
struct BadInput {
    const char* name;
    std::vector<uint8_t> bytes;
};

TEST(Wire, InvalidValuesAreRejected) {
    // Writes tag and number separately, so NaN and infinity reach the reader without going through
    // WriteValue.
    auto f32 = [](float f) {
        ByteWriter w;
        w.WriteU8(static_cast<uint8_t>(NetValueType::Float));
        w.WriteF32(f);
        return w.Take();
    };
    ByteWriter longString;
    longString.WriteU8(static_cast<uint8_t>(NetValueType::String));
    // All 2000 characters are really present, so the length limit is the sole ground for refusing
    // this string.
    longString.WriteString(std::string(2000, 'a'));
    // Several rows promise more than they hold: the string claims 10 bytes and has 1, and the
    // array count 0x80 0x01 decodes to 0 + (1 << 7) = 128 elements with no data behind it. Such
    // counts must fail rather than be believed.
    const BadInput cases[] = {
        {"unknown tag", {42}},
        {"bool of 2", {static_cast<uint8_t>(NetValueType::Bool), 2}},
        {"NaN", f32(std::nanf(""))},
        {"infinity", f32(std::numeric_limits<float>::infinity())},
        {"string over the limit", longString.Take()},
        {"string longer than the packet", {static_cast<uint8_t>(NetValueType::String), 10, 'a'}},
        {"array count beyond the data", {static_cast<uint8_t>(NetValueType::IntArray), 0x80, 0x01}},
        {"truncated vector", {static_cast<uint8_t>(NetValueType::Vec3), 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ByteReader r(c.bytes);
        NetValue v;
        EXPECT_FALSE(ReadValue(r, v, ValueLimits{})) << c.name;
        // The failure must also stay on the reader, so code that checks Ok() after several reads
        // still notices it.
        EXPECT_FALSE(r.Ok()) << c.name;
    }
}

TEST(Wire, PropertyMapsRejectRepeatedAndEmptyKeysAndExcess) {
    // Writes the count and the pairs by hand, because a Properties map could not hold the same key
    // twice.
    auto map = [](std::vector<std::string> keys) {
        ByteWriter w;
        w.WriteVarU32(static_cast<uint32_t>(keys.size()));
        for (const auto& k : keys) {
            w.WriteString(k);
            WriteValue(w, NetValue{true});
        }
        return w.Take();
    };
    ValueLimits limits;
    limits.maxProperties = 3;
    const BadInput cases[] = {
        {"repeated key", map({"Ready", "Ready"})},
        {"empty key", map({""})},
        {"too many", map({"a", "b", "c", "d"})},
    };
    for (const auto& c : cases) {
        ByteReader r(c.bytes);
        Properties p;
        EXPECT_FALSE(ReadProperties(r, p, limits)) << c.name;
    }
    // Three keys against a limit of 3 must pass, while the four above fail, so the limit itself is
    // still allowed.
    auto ok = map({"a", "b", "c"});
    ByteReader r(ok);
    Properties p;
    EXPECT_TRUE(ReadProperties(r, p, limits));
    EXPECT_EQ(p.size(), 3u);
}

TEST(Wire, MergeRemovesNullKeysAndTypedGetFallsBack) {
    Properties props{{"Ready", true}, {"SpawnPoint", int32_t{-99}}};
    // A null value in the update deletes its key; other values overwrite. The fallback read below
    // equals the old -99, so getting 0 proves that the overwrite happened.
    MergeProperties(props, {{"Ready", NetValue{}}, {"SpawnPoint", int32_t{0}}});
    EXPECT_EQ(props.count("Ready"), 0u);
    EXPECT_EQ(GetProperty<int32_t>(props, "SpawnPoint", -99), 0);
    EXPECT_EQ(GetProperty<bool>(props, "SpawnPoint", true), true);  // wrong type: fallback
    EXPECT_EQ(GetProperty<std::string>(props, "missing", "x"), "x");
}

// Every strict prefix of a valid message must fail to decode, never read past the end.
TEST(Wire, EveryTruncationOfAMessageIsRejected) {
    msg::JoinedRoom m;
    m.name = "Room_42";
    m.customProperties = {{"room_game_mode", std::string("free")}, {"map_index", int32_t{-1}}};
    m.lobbyProperties = {"scene", "room_game_mode", "map_index"};
    m.players = {{1, "A", {{"Ready", false}}}, {2, "B", {{"SpawnPoint", int32_t{1}}}}};
    m.loadedLevel = 2;
    auto bytes = EncodeMessage(m);
    msg::JoinedRoom back;
    ASSERT_TRUE(DecodeMessage(bytes, back, ValueLimits{}));
    EXPECT_EQ(back.players.at(1).nickname, "B");
    EXPECT_EQ(back.loadedLevel, 2);
    // Runs from the empty message to one byte short of the full one. The full length is left out
    // because it is the valid decode above.
    for (size_t n = 0; n < bytes.size(); ++n) {
        msg::JoinedRoom cut;
        EXPECT_FALSE(DecodeMessage(std::span(bytes.data(), n), cut, ValueLimits{})) << n;
    }
}

TEST(Wire, StreamFramingCarriesPayloadUntouched) {
    const std::vector<uint8_t> payload{0, 1, 2, 250};
    auto packet = EncodeStream(1001, payload);
    int32_t viewId = 0;
    // A span owns no bytes, so the encoded packets are held in named variables for as long as the
    // result is read.
    std::span<const uint8_t> got;
    ASSERT_TRUE(DecodeStream(packet, viewId, got));
    EXPECT_EQ(viewId, 1001);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), payload);
    auto event = EncodeStreamEvent(3, 1001, payload);
    int32_t sender = 0;
    ASSERT_TRUE(DecodeStreamEvent(event, sender, viewId, got));
    EXPECT_EQ(sender, 3);
    EXPECT_EQ(got.size(), payload.size());
    // Just the message tag and a view id of 0, which is not accepted as a view.
    const std::vector<uint8_t> zeroView{static_cast<uint8_t>(RoomMsg::Stream), 0};
    EXPECT_FALSE(DecodeStream(zeroView, viewId, got));
}

TEST(Wire, ABatchSplitsIntoItsMessagesInOrder) {
    const std::vector<uint8_t> big(300, 7);  // a length that takes two varint bytes
    const std::vector<std::vector<uint8_t>> messages{EncodeStreamEvent(1, 1001, big),
                                                     EncodeMessage(msg::PlayerLeft{2}),
                                                     EncodeStreamEvent(3, 3001, std::vector<uint8_t>{})};
    ByteWriter batch;
    for (const auto& m : messages) AppendToBatch(batch, m);
    std::vector<std::span<const uint8_t>> got;
    ASSERT_TRUE(SplitBatch(batch.Bytes(), got));
    ASSERT_EQ(got.size(), messages.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(std::vector<uint8_t>(got[i].begin(), got[i].end()), messages[i]) << i;
}

TEST(Wire, MalformedBatchesAreRejectedWhole) {
    const auto type = static_cast<uint8_t>(RoomMsg::Batch);
    const auto left = static_cast<uint8_t>(RoomMsg::PlayerLeft);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases{
        {"empty packet", {}},
        {"no messages", {type}},
        {"another type", {left, 1, left}},
        {"empty message", {type, 1, left, 0}},
        {"length past the end", {type, 1, left, 5, left, 1}},
        {"unfinished length", {type, 1, left, 0x80}},
        {"overlong length", {type, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, left}},
        {"batch in a batch", {type, 3, type, 1, left}},
    };
    for (const auto& c : cases) {
        std::vector<std::span<const uint8_t>> got{std::span<const uint8_t>(c.bytes)};
        EXPECT_FALSE(SplitBatch(c.bytes, got)) << c.name;
        EXPECT_TRUE(got.empty()) << c.name;  // nothing of a bad batch is delivered
    }
}

}  // namespace
}  // namespace gx
