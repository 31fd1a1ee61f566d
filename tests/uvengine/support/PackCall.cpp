/*
 * Runs one pack over the test objects: the old results are freed through the old views first, then
 * new views are built, tweaked and given to the library, which writes its result pointers into the
 * objects themselves.
 */
#include "PackCall.h"

namespace uvtest {

int32_t PackCall::Pack()
{
    Release();
    for (TestObject& object : objects)
        views.push_back(object.View());
    // A tweak's index must be below objects.size(), because views[index] is not checked.
    for (auto& [index, tweak] : tweaks)
        tweak(views[index]);
    return StrandelLib::PackObjects(&options, views.data(), static_cast<uint32_t>(views.size()), &errorText,
                                    &coverage, &density);
}

void PackCall::Release()
{
    StrandelLib::FreePackResults(views.data(), static_cast<uint32_t>(views.size()), &errorText);
    views.clear();
}

void PackCall::ClearObjects()
{
    Release();
    objects.clear();
}

ResultLayout PackCall::Layout(const TestObject& object) const
{
    return LayoutFromResults(object.resultVertices, object.numResultVertices, object.resultIndices,
                             object.polygonDegrees);
}

} // namespace uvtest
