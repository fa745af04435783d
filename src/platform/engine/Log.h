#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace gx {

enum class LogLevel { Info, Warning, Error };

// Program diagnostics with context. Never carries game behaviour.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& message);
    // Replaces the sink (stderr by default); returns the previous one.
    static Sink SetSink(Sink sink);

    template <class... Args>
    static void Info(const Args&... args) {
        Write(LogLevel::Info, Join(args...));
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Write(LogLevel::Warning, Join(args...));
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(LogLevel::Error, Join(args...));
    }

private:
    template <class... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace gx
