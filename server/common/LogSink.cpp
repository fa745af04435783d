/*
 * Builds a log function that stamps a line with the current UTC time and writes it to stderr.
 */
#include "common/LogSink.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace gx {

LogSink StderrLogSink() {
    return [](std::string_view line) {
        auto now = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
        // A string_view need not end in a null, so its length bounds the print.
        std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
    };
}

}  // namespace gx
