#pragma once

#include <utility>

#include <Logging.h>

// The job also runs where no logger was made (tests), so every line goes through these. The format is
// always a literal: engine and user texts only ever travel as arguments.
namespace processinglog {

template <typename... Args>
void debug(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->debug(format, std::forward<Args>(args)...);
}

template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->error(format, std::forward<Args>(args)...);
}

} // namespace processinglog
