/*
 * Passes log messages to one process-wide sink, which starts as a tagged line on stderr.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace gx {
namespace {

void StderrSink(LogLevel level, const std::string& message) {
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
}

// Built on first call, so logging during static initialisation finds a ready sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink;
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
    if (CurrentSink()) CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    // An empty sink restores stderr output.
    CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
    return old;
}

}  // namespace gx
