#pragma once

#include <QString>
#include <QStringList>

// Name filters of the file dialogs, "Label (*.a *.b)". The desktop's file choosers (GTK, the portal) match
// their patterns case-sensitively, so "*.dae" would hide "cube.DAE": they get each extension as a pattern
// of any case. The window's own dialog lists them as they read and matches without regard to case.

// "Collada (*.dae)" as "Collada (*.[dD][aA][eE])": every letter of the patterns in brackets holds both
// cases. The label before the patterns and patterns without letters ("*") stay as they are.
QString anyCaseNameFilter(const QString& filter);
QStringList anyCaseNameFilters(const QStringList& filters);

// The filter as it read before anyCaseNameFilter: "Collada (*.[dD][aA][eE])" as "Collada (*.dae)".
QString readableNameFilter(const QString& filter);

// The patterns of a filter as they read: what the parentheses at its end hold ("Autodesk FBX (binary)
// (*.fbx)" has "*.fbx", not "binary"); a filter without them is a pattern list itself. Never empty: a
// filter that holds no pattern matches every file ("*").
QStringList nameFilterPatterns(const QString& filter);
