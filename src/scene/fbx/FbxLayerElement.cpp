/*
 * Converts the mapping and reference modes of a layer element to the words used in files and back.
 * Several spellings are read for one mode but a single one is written, so a round trip may change
 * the word while keeping the mode.
 */
#include "FbxLayerElement.h"

namespace fbxsdk {

const char* FbxLayerElement::mappingName(EMappingMode mode)
{
    switch (mode) {
    case eByControlPoint: return "ByVertice";
    case eByPolygonVertex: return "ByPolygonVertex";
    case eByPolygon: return "ByPolygon";
    case eByEdge: return "ByEdge";
    case eAllSame: return "AllSame";
    default: return "NoMappingInformation";
    }
}

const char* FbxLayerElement::referenceName(EReferenceMode mode)
{
    switch (mode) {
    case eDirect: return "Direct";
    case eIndex: return "Index";
    default: return "IndexToDirect";
    }
}

FbxLayerElement::EMappingMode FbxLayerElement::mappingFromName(std::string_view name)
{
    if (name == "ByPolygonVertex")
        return eByPolygonVertex;
    // All three spellings fold into one mode, which mappingName writes back as ByVertice.
    if (name == "ByVertice" || name == "ByVertex" || name == "ByControlPoint")
        return eByControlPoint;
    if (name == "ByPolygon")
        return eByPolygon;
    if (name == "ByEdge")
        return eByEdge;
    if (name == "AllSame")
        return eAllSame;
    return eNone;
}

FbxLayerElement::EReferenceMode FbxLayerElement::referenceFromName(std::string_view name)
{
    if (name == "IndexToDirect")
        return eIndexToDirect;
    if (name == "Index")
        return eIndex;
    // There is no "none" result here: an unknown or empty word counts as direct.
    return eDirect;
}

} // namespace fbxsdk
