#pragma once

#include <Logging.h>

#include <memory>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>
#include <string>

// Routes the application logger into a string for the lifetime of the object, as "level text" lines.
class LogCapture {
public:
    LogCapture() : previous(logger)
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream);
        sink->set_pattern("%l %v");
        logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
    }
    ~LogCapture() { logger = previous; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream.str(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    std::shared_ptr<spdlog::logger> previous;
    std::ostringstream stream;
};
