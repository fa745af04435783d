#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chat/ChatClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace gx {

class Button;
class CanvasGroup;
class InputField;
class Text;
class Toggle;

// The room's chat while driving: a collapsible panel on the chat service's channel "<room> Chat".
// Switches itself off in single-player play. Lines are shown as plain text (players type them).
class NetChatManager : public Component, public ChatClientListener {
public:
    static constexpr int kMaxLineLength = 50;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kPreviewBeforeFirstLine = "Type to Chat...";
    static constexpr const char* kChannelSuffix = " Chat";

    std::unique_ptr<ChatClient> _chatClient;
    bool _isConnected = false;
    std::string _nickname;
    Ref<Toggle> chatToggle;
    Ref<CanvasGroup> chatUIGroup;
    Ref<Text> chatDisplay;
    Ref<Text> lastMessageDisplay;
    Ref<InputField> chatField;
    Ref<Button> sendButton;
    std::vector<Color> nicknameColors;
    Color _selectedColor = Color::White();
    TweenHandle _openTween, _closeTween;
    std::string _currentChat;
    std::string _lastMessage;

    // Where the chat service listens; the scene sets them from the game's settings.
    std::string chatHost = "127.0.0.1";
    uint16_t chatPort = 0;

    void ChatVisibility(bool isOn);
    void TypeChatOnValueChange(std::string valueIn);
    void SubmitPublicChatOnClick();
    void ChangeLastMessage(const std::string& lastMessage);
    Color GetRandomNickColor() const;

    // The shown line: the sender's name in `_selectedColor`, then the message.
    std::string FormatLine(const std::string& sender, const std::string& message) const;
    std::string ChannelName() const;

    // Chat service callbacks.
    void OnChatStateChange(ChatState state) override;
    void OnConnected() override;
    void OnDisconnected(DisconnectReason reason, const std::string& message) override;
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override;
    void OnChatError(ChatErrorCode code, const std::string& channel, const std::string& message) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HidePanel();
    void OnFieldEndEdit(std::string value);
};

}  // namespace gx
