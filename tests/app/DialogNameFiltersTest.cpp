#include <DialogNameFilters.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Whether a file dialog that takes the filter's patterns as case-sensitive shell wildcards, as the GTK
// chooser and the portal do, lists the file.
bool listed(const QString& filter, const QString& fileName)
{
    const QString patterns = filter.mid(filter.lastIndexOf('(') + 1).chopped(1);
    for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(fileName).hasMatch())
            return true;
    return false;
}

} // namespace

// The desktop's dialogs list a model file whatever the case of its extension, and the window's own dialog
// shows the filters as they were written.
TEST(DialogNameFilters, ListExtensionsOfAnyCaseAndReadAsWritten)
{
    const QString collada = "COLLADA 3D Asset Exchange Schema (*.dae)";
    const QString models = "3d files (*.dae *.fbx *.glb *.gltf *.obj *.ply *.stl )";
    const QString all = "All files (*)";

    EXPECT_EQ(anyCaseNameFilter(collada), "COLLADA 3D Asset Exchange Schema (*.[dD][aA][eE])");
    EXPECT_EQ(anyCaseNameFilter(all), all);
    EXPECT_EQ(anyCaseNameFilter("No patterns"), "No patterns");
    for (const QString& filter : {collada, models, all, QString("Label (1 *.x2)")})
        EXPECT_EQ(readableNameFilter(anyCaseNameFilter(filter)), filter) << filter.toStdString();

    const struct {
        QString filter;
        QString file;
        bool listed;
    } files[] = {
        {collada, "cube.dae", true},         {collada, "cube_with_2UVs.DAE", true}, {collada, "cube.Dae", true},
        {collada, "cube.daex", false},       {collada, "cube.obj", false},         {models, "duck.OBJ", true},
        {models, "truck.Fbx", true},         {models, "scene.GLTF", true},         {models, "notes.txt", false},
        {all, "anything.Else", true},
    };
    for (const auto& f : files)
        EXPECT_EQ(listed(anyCaseNameFilter(f.filter), f.file), f.listed) << f.file.toStdString();
}

// The window's own dialog lists by the patterns in a filter's last parentheses: a format name with
// parentheses of its own ("Autodesk FBX (binary)") lists the files of its extension.
TEST(DialogNameFilters, PatternsAreWhatTheLastParenthesesHold)
{
    const struct {
        QString filter;
        QStringList patterns;
    } cases[] = {
        {"Autodesk FBX (binary) (*.fbx)", {"*.fbx"}},
        {anyCaseNameFilter("Stanford Polygon Library (binary) (*.ply)"), {"*.ply"}},
        {"3d files (*.dae *.fbx *.glb )", {"*.dae", "*.fbx", "*.glb"}},
        {"All files (*)", {"*"}},
        {"*.obj *.stl", {"*.obj", "*.stl"}},
        {"Nothing ()", {"*"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameFilterPatterns(c.filter), c.patterns) << c.filter.toStdString();
}
