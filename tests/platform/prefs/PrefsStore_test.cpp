/*
 * Checks one contract for typed key-value storage against two stores, one in memory and one in
 * SQLite. The suite is parameterised by Backend: SetUp opens the matching store, and each TEST_P
 * runs once per backend. Most tests use that shared store, while the table of typed cases opens an
 * empty store per row, because its rows all write the same key.
 */
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/prefs/TempDir.h"

namespace gx {
namespace {

// Both stores must behave the same to the game, so every semantic test runs against each.
enum class Backend { Memory, Sqlite };

class PrefsStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Memory) {
            store_ = std::make_unique<MemoryPrefsStore>();
        } else {
            std::string message;
            // Open reports failure with a null store and a reason in message. On success the
            // message must stay empty.
            store_ = SqlitePrefsStore::Open(dir_.File("prefs.sqlite"), &message);
            ASSERT_NE(store_, nullptr) << message;
            EXPECT_EQ(message, "");
        }
    }

    PrefsStore& store() { return *store_; }

    // Members are destroyed in reverse order, so declaring the directory first keeps it in
    // existence until the store inside it has been closed. Do not swap these two.
    test::TempDir dir_;
    std::unique_ptr<PrefsStore> store_;
};

// What the three getters return for one and the same key.
struct Observed {
    int asInt;
    float asFloat;
    std::string asString;
};

// An expected field equal to its default means that this getter must not see the stored value. An
// int of 42, for example, gives 42, -7.5 and "d".
struct TypedCase {
    const char* name;
    std::function<void(PrefsStore&)> writes;
    Observed expected;  // read with defaults -7, -7.5 and "d"
};

// Built on the first call and then shared, so both backends run exactly the same rows.
const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases = {
        {"Int", [](PrefsStore& s) { s.SetInt("k", 42); }, {42, -7.5f, "d"}},
        {"IntMin", [](PrefsStore& s) { s.SetInt("k", INT_MIN); }, {INT_MIN, -7.5f, "d"}},
        {"IntMax", [](PrefsStore& s) { s.SetInt("k", INT_MAX); }, {INT_MAX, -7.5f, "d"}},
        {"Float", [](PrefsStore& s) { s.SetFloat("k", 0.25f); }, {-7, 0.25f, "d"}},
        {"FloatZeroIsNotInt", [](PrefsStore& s) { s.SetFloat("k", 0.f); }, {-7, 0.f, "d"}},
        {"NumericStringIsNotInt", [](PrefsStore& s) { s.SetString("k", "42"); }, {-7, -7.5f, "42"}},
        {"EmptyStringIsAValue", [](PrefsStore& s) { s.SetString("k", ""); }, {-7, -7.5f, ""}},
        {"IntReplacedByString",
         [](PrefsStore& s) {
             // A write of another type replaces the whole value: afterwards GetInt gives the
             // default -7, not the old 5.
             s.SetInt("k", 5);
             s.SetString("k", "x");
         },
         {-7, -7.5f, "x"}},
        {"StringReplacedByFloat",
         [](PrefsStore& s) {
             s.SetString("k", "x");
             s.SetFloat("k", 2.5f);
         },
         {-7, 2.5f, "d"}},
        {"FloatReplacedByInt",
         [](PrefsStore& s) {
             s.SetFloat("k", 2.5f);
             s.SetInt("k", 3);
         },
         {3, -7.5f, "d"}},
        {"IntOverwritten",
         [](PrefsStore& s) {
             s.SetInt("k", 1);
             s.SetInt("k", -1);
         },
         {-1, -7.5f, "d"}},
    };
    return cases;
}

TEST_P(PrefsStoreTest, EachKeyHoldsOneTypedValue) {
    for (const TypedCase& c : TypedCases()) {
        SCOPED_TRACE(c.name);
        // Both branches are converted to the base pointer because the conditional operator needs
        // one common type. Naming the SQLite file after the case keeps rows from seeing each
        // other's data.
        auto fresh = GetParam() == Backend::Memory
                         ? std::unique_ptr<PrefsStore>(std::make_unique<MemoryPrefsStore>())
                         : std::unique_ptr<PrefsStore>(
                               SqlitePrefsStore::Open(dir_.File(std::string(c.name) + ".sqlite"), nullptr));
        ASSERT_NE(fresh, nullptr);
        c.writes(*fresh);
        EXPECT_TRUE(fresh->HasKey("k"));
        EXPECT_EQ(fresh->GetInt("k", -7), c.expected.asInt);
        // Exact comparison works because 0, 0.25, 2.5 and -7.5 all have exact binary forms and
        // survive a trip through a wider float type.
        EXPECT_EQ(fresh->GetFloat("k", -7.5f), c.expected.asFloat);
        EXPECT_EQ(fresh->GetString("k", "d"), c.expected.asString);
    }
}

TEST_P(PrefsStoreTest, ReadingAnAbsentKeyGivesTheDefaultAndWritesNothing) {
    EXPECT_EQ(store().GetInt("missing", 10000), 10000);
    EXPECT_EQ(store().GetInt("missing"), 0);
    EXPECT_EQ(store().GetFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(store().GetString("missing", "NotFollowed"), "NotFollowed");
    EXPECT_EQ(store().GetString("missing"), "");
    // Checked after the reads above, so a getter that stored its default would be caught here.
    EXPECT_FALSE(store().HasKey("missing"));
}

TEST_P(PrefsStoreTest, KeysAreTakenLiterally) {
    // Keys come from object names and player-made text, so none may act as SQL or as a pattern.
    const std::vector<std::string> keys = {
        "plain",
        "Plain",
        "a'; DROP TABLE prefs; --",
        "\"quoted\"",
        "%",
        "_",
        "pl%",
        "name = ?1",
        "",
        "Police(Clone)EngineLevel",
        "ünïcødé 警察",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
    };
    // Each key gets its own number, and reading starts after the last write, so two keys treated
    // as one would show the later number under the earlier key. "plain" must still give 1 after
    // "Plain" has written 2. The two keys starting with "nul" differ only behind a zero byte, so
    // cutting them there would merge them.
    for (std::size_t i = 0; i < keys.size(); ++i) store().SetInt(keys[i], static_cast<int>(i) + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(store().HasKey(keys[i]));
        EXPECT_EQ(store().GetInt(keys[i], -1), static_cast<int>(i) + 1);
    }
    // "pla" would match the stored key "pl%" if that were used as a pattern, and "PLAIN" would
    // match if case were ignored.
    EXPECT_FALSE(store().HasKey("pla"));
    EXPECT_FALSE(store().HasKey("PLAIN"));
}

TEST_P(PrefsStoreTest, StringValuesRoundTripByteForByte) {
    // The explicit length of 14 covers the quotes, newline and tab. The zero byte and the final
    // two bytes, which are not valid UTF-8, require the store to keep length and bytes as given.
    const std::string value = std::string("it's \"x\"; --\n\t", 14) + std::string(1, '\0') + "tail \xff\xfe";
    store().SetString("Nickname", value);
    EXPECT_EQ(store().GetString("Nickname"), value);
    const std::string big(100000, 'z');
    store().SetString("big", big);
    EXPECT_EQ(store().GetString("big"), big);
}

// The lambda names the instances, so a failure reads "/Sqlite" rather than a bare index.
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsStoreTest, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

}  // namespace
}  // namespace gx
