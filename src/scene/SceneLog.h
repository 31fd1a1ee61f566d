#pragma once

#include <utility>

#include <Logging.h>

// The scene model also runs where no logger was made (tests, tools), so every line goes through
// these. The format must be a literal: names from files and users only ever travel as arguments.
namespace scenelog {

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

} // namespace scenelog
