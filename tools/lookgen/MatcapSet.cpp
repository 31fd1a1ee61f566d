/*
 * Describes the looks as data and renders nothing. Small helpers fix roughness, metallic and
 * specular for each finish, so most rows differ only in colour. The caller renders each row and
 * names the PNG after its stem, so editing a stem renames the output file.
 */
#include "MatcapSet.h"

namespace {

// The kind stays Lit and the seed keeps its default. The base is a display colour; shadeLit
// converts it to linear light.
MatcapMaterial lit(glm::vec3 base, float roughness, float metallic, float specular)
{
    MatcapMaterial m;
    m.base = base;
    m.roughness = roughness;
    m.metallic = metallic;
    m.specular = specular;
    return m;
}

// With shadeLit's scale, this roughness gives a highlight exponent of 79.5, while the 0.12 of the
// glossy finishes gives about 265.
MatcapMaterial matt(glm::vec3 base) { return lit(base, 0.75f, 0.0f, 0.25f); }
MatcapMaterial glossy(glm::vec3 base) { return lit(base, 0.12f, 0.0f, 0.9f); }
MatcapMaterial metalGlossy(glm::vec3 base) { return lit(base, 0.12f, 1.0f, 1.0f); }
MatcapMaterial metalMatt(glm::vec3 base) { return lit(base, 0.6f, 1.0f, 0.5f); }

// Base, roughness, metallic and specular keep their defaults, because these kinds do not read
// them. The seed matters for Galaxy alone.
MatcapMaterial special(MatcapKind kind, std::uint32_t seed = 1)
{
    MatcapMaterial m;
    m.kind = kind;
    m.seed = seed;
    return m;
}

} // namespace

const std::vector<NamedMatcap>& matcapSet()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<NamedMatcap> set = {
        {"01_Clay", lit({0.72f, 0.64f, 0.57f}, 0.85f, 0.0f, 0.15f)},
        {"03_Normals", special(MatcapKind::Normals)},
        {"04_Ambient_Occlusion", lit({0.93f, 0.93f, 0.93f}, 0.9f, 0.0f, 0.05f)},
        {"05_X-Rays", special(MatcapKind::XRay)},
        {"10_Nude_Rose_Glossy", glossy({0.86f, 0.6f, 0.6f})},
        {"11_Nude_Sand_Matt", matt({0.86f, 0.76f, 0.6f})},
        {"12_Nude_Champagner_Metallic_Glossy", metalGlossy({0.95f, 0.84f, 0.64f})},
        {"13_Nude_Champagner_Metallic_Matt", metalMatt({0.95f, 0.84f, 0.64f})},
        {"14_Nude_Terracotta_Rubber", lit({0.76f, 0.4f, 0.26f}, 0.95f, 0.0f, 0.08f)},
        {"20_Pastell_Bubblegum_Glossy", glossy({1.0f, 0.66f, 0.82f})},
        {"21_Pastell_Breeze_Matt", matt({0.62f, 0.85f, 0.95f})},
        {"22_Pastell_Enchantedl_Metall_Glossy", metalGlossy({0.78f, 0.72f, 0.96f})},
        {"23_Pastell_Mint_Metallic_Matt", metalMatt({0.62f, 0.95f, 0.8f})},
        {"24_Pastell_verlauf_the_unpacker", special(MatcapKind::Aurora)},
        {"30_Monochrom_Blueberry_Glossy", glossy({0.22f, 0.27f, 0.58f})},
        {"31_Monochrom_Lavander_Matt", matt({0.64f, 0.55f, 0.82f})},
        {"32_Monochrom_Peacock_Metallic_Glossy", metalGlossy({0.12f, 0.52f, 0.58f})},
        {"33_Monochrom_Moon_Metallic_Matt", metalMatt({0.72f, 0.74f, 0.77f})},
        {"34_Monochrom_Galaxy", special(MatcapKind::Galaxy, 34)},
        {"40_Trendy_Vampire_Shit_Glossy", glossy({0.45f, 0.04f, 0.09f})},
        {"41_Trendy_Flummi_Matt", matt({1.0f, 0.56f, 0.12f})},
        {"42_Trendy_Emerald_Metallic_Glossy", metalGlossy({0.12f, 0.72f, 0.38f})},
        {"43_Trendy_Cherry_Metallic_Matt", metalMatt({0.76f, 0.1f, 0.17f})},
        {"44_Trendy_50_Shades_Of_Pink", special(MatcapKind::PinkBands)},
    };
    return set;
}

MatcapMaterial defaultLookMaterial()
{
    return lit({0.74f, 0.76f, 0.8f}, 0.35f, 0.0f, 0.55f);
}
