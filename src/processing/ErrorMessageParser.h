#pragma once

#include <string>

#include "Uuid.h"

// Rewrites engine and job texts just before the user sees them: object numbers become object names of
// the given scene, and the density of a pack summary gets the scene's unit. Stateless.
class ErrorMessageParser {
public:
    ErrorMessageParser() = delete;

    // Rewrites text in place. Never throws: when a rule cannot read its number, the text comes back as it
    // was given, line feeds included.
    static void parse(const uuids::uuid& sceneId, std::string& text) noexcept;

    // Every line feed becomes a space.
    static void parseRemoveLineBreaks(std::string& text);

    // One rule each; a text the rule does not match stays as it is. They throw when the number of a
    // matched text cannot be read.
    static void parseCallbackMessage(const uuids::uuid& sceneId, std::string& text);
    static void parsePackMissingUV(const uuids::uuid& sceneId, std::string& text);
    static void parseUnwrappingFailed(const uuids::uuid& sceneId, std::string& text);
    static void parseDensityInfo(const uuids::uuid& sceneId, std::string& text);
};
