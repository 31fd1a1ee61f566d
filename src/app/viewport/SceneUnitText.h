#pragma once

#include <QString>

// The scene's unit as the QML shows it, and which units may be stored.
namespace sceneunit {

// "<scale> <unit>/unit", the scale written as a standard text stream writes a double ("0.5", "1",
// "2.5e+07"); empty for an index outside the unit table.
QString unitText(double scale, int unitIndex);
// The unit's name ("mm" .. "mi"); empty for an index outside the table.
QString unitName(int unitIndex);

// An index into the unit table and a finite, positive scale.
bool isValidUnit(int unitIndex, float unitScale);

} // namespace sceneunit
