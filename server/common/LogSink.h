#pragma once

#include <functional>
#include <string_view>

namespace gx {

// Where the services write their one-line event log.
using LogSink = std::function<void(std::string_view line)>;

// Timestamped lines on stderr.
LogSink StderrLogSink();

}  // namespace gx
