/*
 * Makes message texts readable by running a fixed chain of rules, each working on what the one
 * before it left. Line feeds go first, then object numbers are replaced by mesh names, and last
 * the density is converted and given its unit. Names come from the scene store, while engine
 * positions and the job's unit come from the scheduler, so a text should be parsed while the
 * scheduler still describes the job that produced it.
 */
#include "ErrorMessageParser.h"

#include <algorithm>
#include <exception>
#include <locale>
#include <sstream>

#include "DataProcessingScheduler.h"
#include "DensityUnits.h"
#include "MessagePatterns.h"
#include <SafeLog.h>
#include "SceneStorage.h"

namespace {

// Expects a scene object index; an engine position has to be mapped first, as
// parseUnwrappingFailed() does.
std::string objectName(const uuids::uuid& sceneId, std::uint32_t index)
{
    return SceneStorage::get().getMeshStorage(sceneId, index).name;
}

// These defaults apply when no unit is known: the density is then shown unscaled, as px/cm.
struct DensityUnit {
    std::string name = "cm";
    double scale = 1.0;
};

// Density summaries come from packing jobs: the unit is the one the scene's job packed in, whatever the
// user set since; otherwise the scene's own.
DensityUnit densityUnitOf(const uuids::uuid& sceneId)
{
    DensityUnit unit;
    auto sceneUnit = DataProcessingScheduler::getProcessedSceneUnit(sceneId);
    if (!sceneUnit)
        sceneUnit = SceneStorage::get().getSceneUnit(sceneId);
    if (!sceneUnit)
        return unit;
    const auto& names = SceneContainer::SceneUnitStrings;
    if (sceneUnit->index >= 0 && static_cast<std::size_t>(sceneUnit->index) < names.size())
        unit.name = names[static_cast<std::size_t>(sceneUnit->index)];
    // The same factor makePackerOptions() multiplies by, and at least 0.0001, so dividing by it is
    // always possible.
    unit.scale = densityUnitScale(sceneUnit->scale);
    return unit;
}

// Default stream notation: six significant digits, independent of the user's locale.
std::string formatDensity(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // For example, 10.0 prints as 10, 1234.567 as 1234.57 and 1234567 as 1.23457e+06.
    out << value;
    return out.str();
}

void rewrite(const char* rule, std::string& text, std::string updated)
{
    // Logged before the move below, while text still holds the old wording.
    safelog::debug("  {} matched string {}", rule, text);
    safelog::debug("  Updated string {}", updated);
    text = std::move(updated);
}

} // namespace

void ErrorMessageParser::parse(const uuids::uuid& sceneId, std::string& text) noexcept
{
    try {
        safelog::debug("MessageParser checking string: {}", text);
        // Rules work on a copy, so a rule that fails leaves the caller's text exactly as it came.
        std::string work = text;
        parseRemoveLineBreaks(work);
        parseCallbackMessage(sceneId, work);
        parsePackMissingUV(sceneId, work);
        parseUnwrappingFailed(sceneId, work);
        parseDensityInfo(sceneId, work);
        // Reached only when every rule has succeeded; the swap itself cannot throw.
        text.swap(work);
    } catch (const std::exception& error) {
        // Logging can throw as well, and an exception leaving this noexcept function would end the
        // program.
        try {
            safelog::error("Parsing encountered an error for string {}", text);
            safelog::error("Exception: {}", error.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            safelog::error("Parsing encountered an error for string {}", text);
        } catch (...) {
        }
    }
}

void ErrorMessageParser::parseRemoveLineBreaks(std::string& text)
{
    // The length stays the same, and a carriage return before the line feed is kept.
    std::replace(text.begin(), text.end(), '\n', ' ');
}

void ErrorMessageParser::parseCallbackMessage(const uuids::uuid& sceneId, std::string& text)
{
    const auto match = message_patterns::matchObjectPrefix(text);
    if (!match)
        return;
    // No mapping here: libStatusUpdate() has already turned engine positions into scene indices
    // when it writes its prefix.
    std::string updated = objectName(sceneId, message_patterns::readObjectIndex(match->number));
    updated += match->tail;
    rewrite("parseCallbackMessage", text, std::move(updated));
}

void ErrorMessageParser::parsePackMissingUV(const uuids::uuid& sceneId, std::string& text)
{
    const auto match = message_patterns::matchPackMissingUV(text);
    if (!match)
        return;
    // Nothing is added after the name, so the message ends with it.
    std::string updated(match->head);
    updated += objectName(sceneId, message_patterns::readObjectIndex(match->number));
    rewrite("parsePackMissingUV", text, std::move(updated));
}

void ErrorMessageParser::parseUnwrappingFailed(const uuids::uuid& sceneId, std::string& text)
{
    const auto match = message_patterns::matchUnwrappingFailed(text);
    if (!match)
        return;
    const std::uint32_t position = message_patterns::readObjectIndex(match->number);
    const std::vector<unsigned> processed = DataProcessingScheduler::getProcessedObjects();
    // The number is a position in the job's object list: with {4, 7}, position 1 names mesh 7. A
    // position beyond the list leaves the text with its number.
    if (position >= processed.size())
        return;
    std::string updated(match->head);
    updated += objectName(sceneId, processed[position]);
    updated += match->tail;
    rewrite("parseUnwrappingFailed", text, std::move(updated));
}

void ErrorMessageParser::parseDensityInfo(const uuids::uuid& sceneId, std::string& text)
{
    const auto match = message_patterns::matchDensityMarks(text);
    if (!match)
        return;
    const double density = message_patterns::readDensity(match->number);
    const DensityUnit unit = densityUnitOf(sceneId);
    std::string updated(match->head);
    // Undoes the scaling of the pack options: 10 pixels per scene unit at scale 0.5 reach the
    // engine as 5, and 5 / 0.5 shows 10 again.
    updated += formatDensity(density / unit.scale);
    updated += "px/";
    updated += unit.name;
    updated += match->tail;
    rewrite("parseDensityInfo", text, std::move(updated));
}
