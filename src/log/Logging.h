#pragma once

#include <memory>
#include <string>

#include <spdlog/logger.h>

// The application's one logger. Empty until initializeLogger() runs; the command mode never fills it,
// so code that may run there must not log. Always pass user text as an argument ("{}"), never as
// the format string.
extern std::shared_ptr<spdlog::logger> logger;

// Builds the "multi_sink" logger: one coloured stdout sink whose own level is off, so nothing is
// printed until someone raises the sink level. Replaces any earlier logger.
void initializeLogger();
