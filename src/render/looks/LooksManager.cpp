/*
 * Keeps the list of looks and applies them by menu id or from a saved style. collectResources
 * builds the list, getGuiSlots turns it into menu items, and userAction runs the entry at the
 * given index. Overlay state is read back from the display flags, while the active shading look is
 * remembered here. Image bytes are read through loadBitmap.
 */
#include "LooksManager.h"

#include "LookEffects.h"

#include <DisplayParams.h>
#include <MatcapTexture.h>
#include <SafeLog.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// This "qrc:/" form is a URL, which the menu items carry as it stands; QFile wants ":/", so
// loadBitmap cuts the first three characters.
const std::string resourceRoot = "qrc:/Tarvolo/assets/";
const QString matcapFolder = QStringLiteral(":/Tarvolo/assets/matcaps/");

std::vector<std::string> matcapResourcePaths()
{
    const QDir folder(matcapFolder);
    std::vector<std::string> paths;
    for (const QString& name : folder.entryList(QDir::Files, QDir::NoSort))
        paths.push_back("qrc" + folder.filePath(name).toStdString());
    // Look ids follow this order, so it must not depend on how the folder happens to be listed.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

LooksManager& LooksManager::get()
{
    static LooksManager instance;
    return instance;
}

LooksManager::LooksManager()
{
    collectResources();
}

std::string LooksManager::getResourcePath(const std::string& name)
{
    return resourceRoot + name;
}

void LooksManager::collectResources()
{
    const std::vector<std::string> matcaps = matcapResourcePaths();
    // Positions are ids used as plain numbers elsewhere: 1 and 2 are the overlays in userAction
    // and getActiveLooks, and 5 is the initial activeLook. A look inserted before the matcaps
    // shifts them, and the 6 reserved here counts these fixed entries.
    effects.clear();
    effects.reserve(matcaps.size() + 6);
    effects.push_back(std::make_shared<LooksManagerEffectPointCloud>(this, getResourcePath(iconPointCloud), false));
    effects.push_back(std::make_shared<LooksManagerEffectWireframe>(this, getResourcePath(iconWireframe), true));
    effects.push_back(std::make_shared<LooksManagerEffectSeams>(this, getResourcePath(iconSeams), true));
    effects.push_back(std::make_shared<LooksManagerEffectChecker>(this, getResourcePath(iconChecker), false));
    effects.push_back(std::make_shared<LooksManagerEffectStretch>(this, getResourcePath(iconStretch), false));
    effects.push_back(std::make_shared<LooksManagerEffectMatcap>(this, getResourcePath(texDefault), false));
    for (const std::string& path : matcaps)
        effects.push_back(std::make_shared<LooksManagerEffectMatcap>(this, path, false));
}

std::vector<QmlMatcapData> LooksManager::getGuiSlots()
{
    collectResources();
    std::vector<QmlMatcapData> items;
    items.reserve(effects.size());
    for (const auto& effect : effects)
        items.emplace_back(QString::fromStdString(effect->getPath()),
                           QString::fromStdString(getDisplayNameFromPath(effect->getPath())),
                           effect->getIgnoreDisplay());
    return items;
}

void LooksManager::userAction(unsigned int id)
{
    // Valid ids run from 0 to size - 1; an unknown one is logged and leaves the display and
    // activeLook alone.
    if (id >= effects.size()) {
        safelog::error("Looks manager received request for unknown action {}", id);
        return;
    }
    effects[id]->run();
    // Wireframe and seams lie over a shading look, so running them must not replace it.
    if (id != 1 && id != 2)
        activeLook = id;
}

std::vector<unsigned int> LooksManager::getActiveLooks() const
{
    const std::uint32_t flags = gl::getDisplayParams().flags;
    std::vector<unsigned int> looks{activeLook};
    if (flags & gl::displaySeams)
        looks.push_back(2);
    if (flags & gl::displayWireframe)
        looks.push_back(1);
    return looks;
}

void LooksManager::switchToDefault()
{
    // The style holds the matcap flag alone, so switchToLook turns both overlays off.
    switchToLook(getResourcePath(texDefault), gl::displayMatcap);
}

void LooksManager::switchToLook(const std::string& texturePath, const gl::RenderStyle& style)
{
    // The first matching flag wins, so a style with both matcap and checker shows the matcap. With
    // none of the four the shader stays, but the overlays are still set.
    if (style & gl::displayMatcap) {
        gl::switchMatcapTexture(loadBitmap(texturePath), texturePath);
        gl::switchMatcapSSAOShader();
    } else if (style & gl::displayChecker) {
        // The saved texture path plays no part here; the checker image is always the built-in one.
        gl::switchMatcapTexture(loadBitmap(getResourcePath(texChecker)), texChecker);
        gl::switchCheckerTextureShader();
    } else if (style & gl::displayStretch) {
        gl::switchStretchColorShader();
    } else if (style & gl::displayPointCloud) {
        gl::switchPointcloudShader();
    }
    gl::enableSeamsRendering((style & gl::displaySeams) != 0);
    gl::enableWireframeRendering((style & gl::displayWireframe) != 0);
}

std::vector<unsigned char> LooksManager::loadBitmap(std::string path)
{
    // "qrc:/a.png" becomes ":/a.png", the form QFile opens as a resource.
    if (path.size() > 3 && path.starts_with("qrc"))
        path.erase(0, 3);
    else if (path.starts_with("../"))
        path.erase(0, 3);
    const QByteArray bytes = loadBinaryFileFromQRC(path);
    return {bytes.begin(), bytes.end()};
}

QByteArray LooksManager::loadBinaryFileFromQRC(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
