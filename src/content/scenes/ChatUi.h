#pragma once

namespace gx {
class Engine;
}

namespace gx::content {

// The room chat of the driving scenes: a CHAT toggle with the last line beside it, and the panel
// with the log, the line being typed and SEND. Its manager switches it off in single-player play.
void BuildChatUi(Engine& engine);

}  // namespace gx::content
