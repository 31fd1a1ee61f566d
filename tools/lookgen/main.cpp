// Writes every look image into an assets folder (argument 1): matcaps/<stem>.png and looks/*.png.
// Same program, same bytes: all randomness is seeded and the PNG settings are fixed.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "CheckerMap.h"
#include "LookIcons.h"
#include "MatcapSet.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lookgen <assets folder>\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    try {
        for (const NamedMatcap& matcap : matcapSet())
            writePng(renderMatcap(matcap.material), assets / "matcaps" / (matcap.stem + ".png"));
        writePng(renderMatcap(defaultLookMaterial()), assets / "looks" / "DefaultQuennix.png");
        writePng(renderCheckerMap(), assets / "looks" / "CheckerMap.png");
        for (const NamedIcon& icon : renderLookIcons())
            writePng(icon.image, assets / "looks" / (icon.stem + ".png"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lookgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
