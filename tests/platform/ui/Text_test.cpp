/*
 * Tests how label text with markup is split into styled runs and which characters are finally
 * shown. The markup tests call the parser directly with a base colour and size; the later one goes
 * through a label component, with rich text on and off. Anything that is not a valid tag has to
 * survive as visible text, and escaped text has to come out unchanged.
 */
#include "platform/ui/Text.h"

#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using TextRun = Text::Run;

TEST(TextMarkup, ParsesColoursStylesAndSizesIntoRuns) {
    Color white = Color::White();
    Color gray{128 / 255.f, 128 / 255.f, 128 / 255.f, 1};
    auto runs = Text::Parse("<color=gray>3<color=white>/4</color>", white, 14);
    // The inner colour applies until its closer; the gray tag is never closed, which still gives a
    // valid run.
    EXPECT_EQ(runs, (std::vector<TextRun>{{"3", gray, false, false, 14}, {"/4", white, false, false, 14}}));

    runs = Text::Parse("a<b>b<i>c</i></b><size=30>d</size><color=#FF000080>e</color>f", white, 14);
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[1], (TextRun{"b", white, true, false, 14}));
    // Styles nest, so the inner run is both bold and italic, and each closer ends only its own
    // style.
    EXPECT_EQ(runs[2], (TextRun{"c", white, true, true, 14}));
    EXPECT_EQ(runs[3], (TextRun{"d", white, false, false, 30}));
    // Eight hex digits include alpha: 80 is 128 of 255.
    EXPECT_EQ(runs[4].color, (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(runs[5], (TextRun{"f", white, false, false, 14}));
}

TEST(TextMarkup, WhatIsNotATagStaysText) {
    struct Case {
        const char* markup;
        const char* shown;
    };
    // A tag with a bad value is shown as typed, but its well-formed closer is still removed, as in
    // the second case.
    const Case cases[] = {
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<color=nope>x</color>", "<color=nope>x"},
        {"<color=#12>x", "<color=#12>x"},
        {"<size=-3>x<size=big>", "<size=-3>x<size=big>"},
        {"<<b>x</b>", "<x"},
        {"<unknown>x", "<unknown>x"},
        {"</color></b>x", "x"},  // stray closers are markup, and harmless
        {"<noparse><b></noparse>x", "<b>x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Text::StripMarkup(c.markup), c.shown);
    }
}

class TextTest : public EngineFixture {};

TEST_F(TextTest, PlainLabelsAndEscapedNamesShowMarkupLiterally) {
    auto* label = engine->CreateObject("Label")->AddComponent<Text>();
    label->text = "<color=red>X";
    EXPECT_EQ(label->displayedText(), "X");

    label->richText = false;
    EXPECT_EQ(label->displayedText(), "<color=red>X");
    // With rich text off, the whole string is one run in the label's own colour.
    ASSERT_EQ(label->Runs().size(), 1u);
    EXPECT_EQ(label->Runs()[0].color, Color::White());

    label->richText = true;
    // Names may themselves contain noparse tags; neither a closer nor an opener among them may end
    // the escaping early or swallow text, so each name shows in full and no run turns bold.
    for (std::string name : {"<color=red>X", "</noparse><b>", "<noparse>"}) {
        label->text = "Player: " + Text::EscapeMarkup(name);
        EXPECT_EQ(label->displayedText(), "Player: " + name);
        for (const TextRun& r : label->Runs()) EXPECT_FALSE(r.bold);
    }
}

}  // namespace
}  // namespace gx::test
