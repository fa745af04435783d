#include "game/driving/net/NetChatManager.h"

#include "platform/engine/Engine.h"
#include "platform/net/RoomClient.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class NetChatTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform->room().SetOfflineMode(true);
        GameObject* canvas = engine->CreateObject("ChatCanvas");
        GameObject* panel = engine->CreateObject("ChatPanel", &canvas->transform());
        group = panel->AddComponent<CanvasGroup>();
        log = engine->CreateObject("ChatLog", &panel->transform())->AddComponent<Text>();
        preview = engine->CreateObject("LastMessage", &canvas->transform())->AddComponent<Text>();
        Engine::ConstructionScope scope(*engine);
        chat = canvas->AddComponent<NetChatManager>();
        chat->chatUIGroup = group;
        chat->chatDisplay = log;
        chat->lastMessageDisplay = preview;
        chat->_selectedColor = {1, 0.5f, 0, 1};
    }
    CanvasGroup* group = nullptr;
    Text* log = nullptr;
    Text* preview = nullptr;
    NetChatManager* chat = nullptr;
};

TEST_F(NetChatTest, SinglePlayerSwitchesTheChatOff) {
    Frames(3);
    EXPECT_FALSE(chat->gameObject().activeSelf());
    EXPECT_FALSE(chat->_chatClient) << "no connection to the chat service";
}

TEST_F(NetChatTest, LinesShowTheSenderInTheChosenColourAndBlankLinesEndTheBatch) {
    chat->OnGetMessages("R Chat", {"Bob", "Eve", "Bob"}, {"x", "   ", "after the blank"});
    chat->OnGetMessages("R Chat", {"Alice"}, {" "});
    EXPECT_EQ(log->text, "<color=#FF8000>Bob:<color=\"white\"> x\n") << "a one-space line ends the batch too";
    EXPECT_EQ(preview->text, "<color=#FF8000>Bob:<color=\"white\"> x");
    chat->OnGetMessages("R Chat", {"Eve"}, {""});
    EXPECT_EQ(preview->text, "<color=#FF8000>Bob:<color=\"white\"> x");
}

TEST_F(NetChatTest, PlayersTextIsShownAsTyped) {
    chat->OnGetMessages("R Chat", {"<color=red>Mallory"}, {"<b>loud</b>"});
    EXPECT_EQ(log->displayedText(), "<color=red>Mallory: <b>loud</b>\n");
}

TEST_F(NetChatTest, TypingBeyondFiftyCharactersKeepsTheLastAcceptedLine) {
    chat->TypeChatOnValueChange(std::string(50, 'a'));
    chat->TypeChatOnValueChange(std::string(51, 'b'));
    EXPECT_EQ(chat->_currentChat, std::string(50, 'a'));
}

}  // namespace
}  // namespace gx::test
