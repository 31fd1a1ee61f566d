#pragma once
// One PackObjects call over a list of test objects: the options, the views of the objects and the variables
// the call writes. Tests hold one (as a fixture base) and call Pack() as often as they like.

#include "LayoutChecker.h"
#include "StrandelLib.h"
#include "TestMeshes.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace uvtest {

class PackCall {
public:
    PackCall() : options(DefaultOptions()) {}
    ~PackCall() { Release(); }
    PackCall(const PackCall&) = delete;
    PackCall& operator=(const PackCall&) = delete;

    // Releases the previous results, makes fresh views of the objects (tweaks applied) and packs them.
    int32_t Pack();
    // Releases the results and the error text through the views, then drops the views: they point into the
    // objects, which may change or go away afterwards.
    void Release();
    void ClearObjects();

    ResultLayout Layout(const TestObject& object) const;
    std::string Error() const { return errorText != nullptr ? errorText : ""; }

    StrandelLib::StrandelLibOptions options;
    std::deque<TestObject> objects;  // a deque, so that views stay valid while objects are added
    std::vector<StrandelLib::SimpleLibObject> views;
    // Changes made to the view of object `first` before the call (for input the objects cannot express).
    std::vector<std::pair<size_t, std::function<void(StrandelLib::SimpleLibObject&)>>> tweaks;
    char* errorText = nullptr;
    double coverage = -1.0;  // -1 until a call stores a value
    double density = -1.0;
};

} // namespace uvtest
