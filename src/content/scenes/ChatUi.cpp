#include "content/scenes/ChatUi.h"

#include "content/GameContent.h"
#include "content/ui/UiKit.h"
#include "game/driving/net/NetChatManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx::content {

using namespace theme;

void BuildChatUi(Engine& engine) {
    GameObject* canvas = MakeCanvas(engine, "ChatCanvas", 9);
    auto* chat = canvas->AddComponent<NetChatManager>();
    ServerAddress address = ChatServerAddress();
    chat->chatHost = address.host;
    chat->chatPort = static_cast<uint16_t>(address.port);
    chat->nicknameColors = {{1, 0.8f, 0.2f, 1},
                            {0.4f, 0.85f, 1, 1},
                            {0.55f, 1, 0.45f, 1},
                            {1, 0.5f, 0.75f, 1},
                            {1, 0.6f, 0.3f, 1}};
    Transform* root = &canvas->transform();

    GameObject* toggleObject =
        MakePanel(engine, "ChatToggle", root, {{0, 1}, {110, -250}, {180, 64}}, kPrimary);
    auto* toggle = toggleObject->AddComponent<Toggle>();
    toggle->targetGraphic = toggleObject->GetComponent<Image>();
    MakeLabel(engine, "Label", &toggleObject->transform(), Place::Fill(), "CHAT", kFontCaption)
        ->raycastTarget = false;
    chat->chatToggle = toggle;

    Text* preview =
        MakeLabel(engine, "LastMessage", root, {{0, 1}, {620, -250}, {800, 56}}, "", kFontCaption);
    preview->alignment = TextAnchor::MiddleLeft;
    chat->lastMessageDisplay = preview;

    GameObject* panel = MakePanel(engine, "ChatPanel", root, {{0, 1}, {470, -560}, {900, 520}}, kBar);
    chat->chatUIGroup = panel->AddComponent<CanvasGroup>();
    Text* log = MakeLabel(engine, "ChatLog", &panel->transform(), {{0.5f, 1}, {0, -205}, {860, 390}}, "",
                          kFontCaption);
    log->alignment = TextAnchor::LowerLeft;
    chat->chatDisplay = log;

    GameObject* fieldObject =
        MakePanel(engine, "ChatField", &panel->transform(), {{0, 0}, {345, 50}, {670, 70}}, kField);
    auto* field = fieldObject->AddComponent<InputField>();
    field->targetGraphic = fieldObject->GetComponent<Image>();
    field->textComponent =
        MakeLabel(engine, "Text", &fieldObject->transform(), Place::Fill(), "", kFontCaption, kTextDark);
    chat->chatField = field;
    chat->sendButton = MakeButton(engine, "SendButton", &panel->transform(), {{1, 0}, {-100, 50}, {170, 70}},
                                  "SEND", kConfirm);
}

}  // namespace gx::content
