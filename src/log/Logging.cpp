/*
 * Builds the global logger over a colored standard output sink; the pointer is null until
 * initializeLogger runs, and another call replaces it.
 */
#include "Logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>

std::shared_ptr<spdlog::logger> logger;

void initializeLogger()
{
    auto sink = std::make_shared<spdlog::sinks::stdout_color_sink_mt>(spdlog::color_mode::automatic);
    // The sink has its own level: off drops messages that the logger lets through.
    sink->set_level(spdlog::level::off);

    // Not registered with spdlog: `logger` is the only handle.
    auto created = std::make_shared<spdlog::logger>("multi_sink", std::move(sink));
    created->set_level(spdlog::level::trace);
    created->flush_on(spdlog::level::trace);
    created->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] %v", spdlog::pattern_time_type::local);
    logger = std::move(created);
}
