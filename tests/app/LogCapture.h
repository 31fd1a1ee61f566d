/*
 * Hooks a ring buffer into the application's logger as an extra sink, from construction to
 * destruction, so tests can search logged messages; the logger must exist first.
 */
#pragma once

#include <Logging.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>

// Collects what the application logs while it lives (message text only).
class LogCapture {
public:
    // After 300 messages the first 44 are gone.
    LogCapture() : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256))
    {
        sink->set_pattern("%v");
        logger->sinks().push_back(sink);
    }
    ~LogCapture()
    {
        auto& sinks = logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    // A copy's destructor would detach the shared sink while the original still needs it.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Entries keep the line break the formatter adds.
    std::vector<std::string> lines() const { return sink->last_formatted(); }

    bool contains(const std::string& text) const
    {
        const std::vector<std::string> all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};
