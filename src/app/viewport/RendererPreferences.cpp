// The item's preferences, hotkey editor, about page, first-run flag, scene unit, edition flags and the
// QML's log lines.
#include "FboInSGRenderer.h"
#include "InputScaling.h"
#include "MarkdownHtml.h"
#include "SceneUnitText.h"

#include <QFile>

#include <optional>

#include <AppInfo.h>
#include <Logging.h>
#include <Options.h>
#include <RendererStorage.h>
#include <SceneStorage.h>
#include <Signaling.h>

namespace {

// Through the store's lock: a packing job reads the unit of its scene while it runs.
std::optional<SceneContainer::SceneUnit> activeSceneUnit()
{
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    // Without an active scene the result is empty, and each reader picks its own fallback: empty
    // text, index 0 or scale 1.
    return scene.is_nil() ? std::nullopt : SceneStorage::get().getSceneUnit(scene);
}

} // namespace

void FboInSGRenderer::log(const QString& message, int severity)
{
    // Messages are dropped while no logger is set.
    if (logger)
        logger->log(viewportinput::logLevelForSeverity(severity), "[QML] {}", message.toStdString());
}

QString FboInSGRenderer::getOptionsJson()
{
    return Options::get().getOptionsForQML();
}

void FboInSGRenderer::setOption(const QString& key, int value)
{
    const std::string name = key.toStdString();
    // Stored before the theme signal below goes out, so whoever reads the option in answer to it
    // gets the new value.
    Options::get().setOption(name, value);
    if (name == "theme")
        signaling.emitSwitchTheme();
}

int FboInSGRenderer::getOption(const QString& key, int defaultValue)
{
    // The default stands in only for an option without a stored value; a stored 0 comes back as 0.
    return Options::get().getOption(key.toStdString()).value_or(defaultValue);
}

bool FboInSGRenderer::isFirstRun()
{
    // A missing flag reads as 0, so a first run has to be marked by a stored value of 1 or more;
    // disableFirstRun ends it by storing 0.
    return Options::get().getOption("firstRun").value_or(0) >= 1;
}

void FboInSGRenderer::disableFirstRun()
{
    Options::get().setOption("firstRun", 0);
}

QString FboInSGRenderer::getVersionString()
{
    return QString::fromStdString("Version " + AppInfo::getAppVersionString() + " (with connect interface " +
                                  AppInfo::getCmdVersionString() + ")");
}

QString FboInSGRenderer::getAboutString()
{
    QFile about(":/Tarvolo/assets/text/about-quennix.md");
    // If the resource cannot be opened, the caller gets empty text and no error.
    return about.open(QIODevice::ReadOnly) ? QString::fromUtf8(about.readAll()) : QString();
}

QString FboInSGRenderer::markdownAsRichText(const QString& markdown, const QColor& linkColour)
{
    return markdownToHtml(markdown, linkColour);
}

QString FboInSGRenderer::getSceneUnitString()
{
    const auto unit = activeSceneUnit();
    return unit ? sceneunit::unitText(unit->scale, unit->index) : QString();
}

QString FboInSGRenderer::getSceneUnitType()
{
    // Without a unit the index falls back to 0, so this gives the table's first name where
    // getSceneUnitString gives empty text.
    return sceneunit::unitName(getSceneUnitTypeIndex());
}

int FboInSGRenderer::getSceneUnitTypeIndex()
{
    const auto unit = activeSceneUnit();
    return unit ? unit->index : 0;
}

float FboInSGRenderer::getSceneUnitScale()
{
    const auto unit = activeSceneUnit();
    return unit ? static_cast<float>(unit->scale) : 1.0f;
}

void FboInSGRenderer::setSceneUnit(int unitTypeIndex, float unitScale)
{
    const uuids::uuid scene = getRendererStorage().getActiveSceneId();
    if (scene.is_nil())
        return;
    // The unit names are read from a table of seven, and densities are divided by the scale.
    if (!sceneunit::isValidUnit(unitTypeIndex, unitScale)) {
        if (logger)
            logger->warn("Scene unit {} with scale {} refused", unitTypeIndex, unitScale);
        return;
    }
    // Widening the float keeps its rounding: 0.1f is passed on as about 0.10000000149, which
    // unitText would still print as 0.1 because it writes six significant digits.
    SceneStorage::get().setSceneUnit(scene, {unitTypeIndex, static_cast<double>(unitScale)});
}

QList<bool> FboInSGRenderer::getGuiModeFlags()
{
    const bool hasUnwrapper = false; // this edition packs only
    return {hasUnwrapper};
}
