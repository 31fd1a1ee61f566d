#pragma once

#include <QString>
#include <QStringList>

// File dialogs match name filters case-sensitively (Qt's own in-window dialog and the GTK and portal
// choosers alike), so "*.dae" hides "cube.DAE". The dialogs get each extension as a pattern of any
// case, and the in-window dialog shows the filters as they read before that.

// "Collada (*.dae)" as "Collada (*.[dD][aA][eE])": every letter of the patterns in brackets holds both
// cases. The label before the patterns and patterns without letters ("*") stay as they are.
QString anyCaseNameFilter(const QString& filter);
QStringList anyCaseNameFilters(const QStringList& filters);

// The filter as it read before anyCaseNameFilter: "Collada (*.[dD][aA][eE])" as "Collada (*.dae)".
QString readableNameFilter(const QString& filter);
