/*
 * Turns the path of a look image into the label its menu tile shows. The path is cut down to its
 * file stem, which is searched in a fixed table. A stem without an entry is logged and serves as
 * its own label, so a new image still gets a menu text.
 */
#include "LooksManager.h"

#include <SafeLog.h>

#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace {

// Menu names of the look images, keyed by file stem. A replacement image set keeps these file names or
// extends the table.
const std::unordered_map<std::string_view, std::string_view>& displayNames()
{
    // Built on the first call and then reused. The views point at string literals, which live as
    // long as the program. Keys have to be unique but labels need not be: two stems share
    // "Default". Labels are UTF-8, hence the two escaped bytes for the accented e.
    static const std::unordered_map<std::string_view, std::string_view> names{
        {"PointCloudIcon", "Point Cloud"},
        {"WireIcon", "Wireframe"},
        {"SeamsIcon", "Seams"},
        {"CheckerIcon", "Checker Map"},
        {"StretchIcon", "Stretch"},
        {"DefaultTarvolo", "Default"},
        {"DefaultQuennix", "Default"},
        {"01_Clay", "Clay"},
        {"03_Normals", "Normals"},
        {"04_Ambient_Occlusion", "White"},
        {"05_X-Rays", "X-Ray"},
        {"10_Nude_Rose_Glossy", "Ros\xC3\xA9"},
        {"11_Nude_Sand_Matt", "Sand"},
        {"12_Nude_Champagner_Metallic_Glossy", "Champagne Glossy"},
        {"13_Nude_Champagner_Metallic_Matt", "Champagne Rough"},
        {"14_Nude_Terracotta_Rubber", "Terracotta"},
        {"20_Pastell_Bubblegum_Glossy", "Bubblegum"},
        {"21_Pastell_Breeze_Matt", "Breeze"},
        {"22_Pastell_Enchantedl_Metall_Glossy", "Metal Glossy"},
        {"23_Pastell_Mint_Metallic_Matt", "Metal Rough"},
        {"24_Pastell_verlauf_the_unpacker", "Aurora"},
        {"30_Monochrom_Blueberry_Glossy", "Blueberry"},
        {"31_Monochrom_Lavander_Matt", "Lavender"},
        {"32_Monochrom_Peacock_Metallic_Glossy", "Peacock"},
        {"33_Monochrom_Moon_Metallic_Matt", "Moon"},
        {"34_Monochrom_Galaxy", "Galaxy"},
        {"40_Trendy_Vampire_Shit_Glossy", "Vampire"},
        {"41_Trendy_Flummi_Matt", "Flumi"},
        {"42_Trendy_Emerald_Metallic_Glossy", "Emerald"},
        {"43_Trendy_Cherry_Metallic_Matt", "Cherry"},
        {"44_Trendy_50_Shades_Of_Pink", "Pink"},
    };
    return names;
}

} // namespace

std::string LooksManager::getDisplayNameFromPath(const std::string& path)
{
    // Folder and last extension are dropped: "looks/WireIcon.png" becomes "WireIcon", shown as
    // "Wireframe".
    const std::string stem = std::filesystem::path(path).stem().string();
    const auto& names = displayNames();
    if (const auto found = names.find(stem); found != names.end())
        return std::string(found->second);
    // The menu asks for every label each time it is filled, so this warning repeats for an
    // unlisted image.
    safelog::warn("Effect '{}' has no matching name lookup", stem);
    return stem;
}
