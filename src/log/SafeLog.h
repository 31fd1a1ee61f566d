#pragma once

#include <utility>

#include "Logging.h"

// Logging for code that also runs where no logger was made (tests, tools, the model-file worker).
// The format must be a literal: names from files, users and the engine only ever travel as arguments.
namespace safelog {

template <typename... Args>
void trace(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->trace(format, std::forward<Args>(args)...);
}

template <typename... Args>
void debug(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->debug(format, std::forward<Args>(args)...);
}

template <typename... Args>
void info(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->info(format, std::forward<Args>(args)...);
}

template <typename... Args>
void warn(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->warn(format, std::forward<Args>(args)...);
}

template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args)
{
    if (auto sink = logger)
        sink->error(format, std::forward<Args>(args)...);
}

} // namespace safelog
