#include "game/driving/net/NetChatManager.h"

#include <algorithm>
#include <cstdio>

#include "game/profile/GX_Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/net/RoomClient.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx {
namespace {

std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return hex;
}

}  // namespace

void NetChatManager::OnCreate() {
    RoomClient& room = Platform::Current().room();
    if (room.OfflineMode() || !room.InRoom()) {  // single-player play
        gameObject().SetActive(false);
        return;
    }
    _lastMessage.clear();
    _currentChat.clear();
    ChangeLastMessage(kPreviewBeforeFirstLine);
    _nickname = room.Nickname();
    _selectedColor = GetRandomNickColor();
    if (Toggle* toggle = chatToggle.get()) {
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.Subscribe(this, &NetChatManager::ChatVisibility);
    }
    HidePanel();
    if (InputField* field = chatField.get()) {
        field->characterLimit = kMaxLineLength;
        field->onValueChanged.Subscribe(this, &NetChatManager::TypeChatOnValueChange);
        field->onEndEdit.Subscribe(this, &NetChatManager::OnFieldEndEdit);
    }
    if (Button* send = sendButton.get())
        send->onClick.Subscribe(this, &NetChatManager::SubmitPublicChatOnClick);
}

void NetChatManager::OnFirstFrame() {
    if (!Platform::Current().room().InRoom()) return;
    _isConnected = true;
    _chatClient = std::make_unique<ChatClient>(this);
    ChatConnectSettings settings;
    settings.host = chatHost;
    if (chatPort != 0) settings.port = chatPort;
    if (auto game = GX_Settings::Instance()) {
        settings.appId = game->networkAppId;
        settings.appVersion = game->networkVersion;
    }
    std::string error;
    if (!_chatClient->Connect(settings, _nickname, &error)) {
        Log::Warning("chat: cannot connect to ", chatHost, ":", settings.port, ": ", error);
        _isConnected = false;
        HidePanel();
    }
}

void NetChatManager::OnFrame() {
    if (_isConnected && _chatClient) _chatClient->Service();
}

void NetChatManager::OnDestroy() {
    if (_chatClient) {
        _chatClient->SetListener(nullptr);
        _chatClient->Disconnect();
    }
}

std::string NetChatManager::ChannelName() const {
    const CurrentRoom* room = Platform::Current().room().Room();
    return room ? room->name + kChannelSuffix : std::string();
}

void NetChatManager::OnConnected() {
    const CurrentRoom* room = Platform::Current().room().Room();
    if (!room || !_chatClient) return;
    _chatClient->Subscribe(ChannelName(), kDefaultHistory, room->chatPass);
}

void NetChatManager::OnChatStateChange(ChatState state) {
    if (state == ChatState::Uninitialized) {
        _isConnected = false;
        HidePanel();
    }
}

void NetChatManager::OnDisconnected(DisconnectReason, const std::string& message) {
    if (!message.empty()) Log::Info("chat: disconnected: ", message);
    _isConnected = false;
    HidePanel();
}

// Enter in the field sends, as the phone keyboard's done key does.
void NetChatManager::OnFieldEndEdit(std::string value) {
    if (!value.empty()) SubmitPublicChatOnClick();
}

void NetChatManager::SubmitPublicChatOnClick() {
    // A blank line is never sent: receivers stop at one and would lose the lines after it in the
    // same batch, other players' lines included.
    const bool blank = _currentChat.find_first_not_of(' ') == std::string::npos;
    if (_chatClient && !blank) _chatClient->Publish(ChannelName(), _currentChat);
    if (InputField* field = chatField.get()) field->SetText("");
    _currentChat.clear();
}

void NetChatManager::TypeChatOnValueChange(std::string valueIn) {
    if (InputField::CharacterCount(valueIn) <= static_cast<size_t>(kMaxLineLength))
        _currentChat = std::move(valueIn);
}

std::string NetChatManager::FormatLine(const std::string& sender, const std::string& message) const {
    return "<color=#" + Hex(_selectedColor) + ">" + Text::EscapeMarkup(sender) + ":<color=\"white\"> " +
           Text::EscapeMarkup(message);
}

void NetChatManager::OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                                   const std::vector<std::string>& messages) {
    for (size_t i = 0; i < messages.size() && i < senders.size(); ++i) {
        const std::string& text = messages[i];
        // A blank line ends the batch: neither it nor what follows it is shown.
        if (std::count(text.begin(), text.end(), ' ') == static_cast<std::ptrdiff_t>(text.size())) return;
        std::string line = FormatLine(senders[i], text);
        _lastMessage = line;
        ChangeLastMessage(line);
        if (Text* log = chatDisplay.get()) log->text += line + "\n";
    }
}

void NetChatManager::OnChatError(ChatErrorCode, const std::string& channel, const std::string& message) {
    Log::Warning("chat: ", channel, ": ", message);
}

void NetChatManager::ChangeLastMessage(const std::string& lastMessage) {
    if (Text* preview = lastMessageDisplay.get()) preview->text = lastMessage;
}

Color NetChatManager::GetRandomNickColor() const {
    if (nicknameColors.empty()) return Color::White();
    return nicknameColors[static_cast<size_t>(Random::Range(0, static_cast<int>(nicknameColors.size())))];
}

void NetChatManager::ChatVisibility(bool isOn) {
    CanvasGroup* group = chatUIGroup.get();
    if (!group) return;
    Ref<CanvasGroup> panel = group;
    if (isOn) {
        _openTween.Kill();
        group->gameObject().SetActive(true);
        _openTween = Tween::Fade(group, 1, kFadeSeconds).SetEase(Ease::InOutSine).OnComplete([panel] {
            if (CanvasGroup* g = panel.get()) g->interactable = true;
        });
        return;
    }
    _closeTween.Kill();
    group->alpha = 1;
    _closeTween = Tween::Fade(group, 0, kFadeSeconds).SetEase(Ease::InOutSine).OnComplete([panel] {
        if (CanvasGroup* g = panel.get()) {
            g->interactable = false;
            g->gameObject().SetActive(false);
        }
    });
}

void NetChatManager::HidePanel() {
    if (CanvasGroup* group = chatUIGroup.get()) {
        group->alpha = 0;
        group->interactable = false;
        group->gameObject().SetActive(false);
    }
}

}  // namespace gx
