/*
 * Carries unwrap and packing settings between the user interface and the per-object records of the
 * active scene. Getters read one record through readField; setters hand a small function to
 * writeSelection or writeAll, depending on whether the value belongs to the selected objects or to
 * the whole scene. The active scene is looked up anew on each call, so without one the getters
 * give 0 or false and the setters write no record. getSelectionSettings folds the selected records
 * into one JSON text, driven by the table in summaryFields. Records come from Settings and
 * selection flags from SceneStorage, and the code relies on both using the same object index.
 */
#include "SettingsGUI.h"

#include "Signaling.h"

#include <MeshDataStorage.h>
#include <ActiveSceneState.h>
#include <SceneStorage.h>
#include <Settings.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// RunGui hands the address of this object to the QML context as "settingsGui", so it must outlive
// the view; a global does.
SettingsGUI settingsGUI;

namespace {

// Upper limits for the setters. A number outside its range is moved to the nearest limit, not
// refused; the lower limit is 1 for texture sizes and 0 for padding and angles.
constexpr int maxTextureSize = 32768;
constexpr double maxPadding = 128.0;
constexpr double maxAngle = 180.0;
// Rotation is a step number from 0 to 3, not an angle.
constexpr int maxRotationStep = 3;
// The engine takes tile counts as signed 8-bit numbers and refuses grids below 1 x 1.
constexpr int maxTiles = 127;
// Channels count from 0, so the last one is the count less one. The cast to int comes first
// because std::clamp needs all three arguments of one type.
constexpr int lastMapChannel = static_cast<int>(MeshDataStorage::numMapChannels) - 1;

// The active scene, or nothing.
std::optional<uuids::uuid> activeScene()
{
    // A copy, so one call keeps working on the same scene from start to end.
    const uuids::uuid id = ActiveSceneState::get().getActiveSceneId();
    if (id.is_nil())
        return std::nullopt;
    return id;
}

// A negative index from the user interface names no object: it reads the scene's default record.
std::size_t recordIndex(int objectIndex)
{
    // All negative indices become the largest std::size_t, so -1 and -5 read the same record.
    return objectIndex < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(objectIndex);
}

// Result is named by the caller and Field is deduced from the member pointer, so one body serves
// integers, doubles and flags. The cast turns the stored type into the one QML receives, such as
// an unsigned width into int.
template <typename Result, typename Field>
Result readField(int objectIndex, Field ObjectSettings::*field)
{
    const std::optional<uuids::uuid> scene = activeScene();
    // Result{} is 0, 0.0 or false, which a caller cannot tell from a stored value of that kind.
    if (!scene)
        return Result{};
    return static_cast<Result>(Settings::get().accessSceneSettings(*scene).readObjectSettings(recordIndex(objectIndex)).*field);
}

// The selection: the selected objects, or every object when none is selected.
void writeSelection(const std::function<void(ObjectSettings&)>& write)
{
    const std::optional<uuids::uuid> scene = activeScene();
    if (!scene)
        return;
    SceneSettings& settings = Settings::get().accessSceneSettings(*scene);
    // One flag per object. The argument true asks for the fallback described above, so a setter
    // used with nothing selected changes the whole scene.
    const std::vector<std::uint8_t> flags = SceneStorage::get().getObjectSelectionList(*scene, true);
    // Flags and records come from two stores, so the loop stops at the shorter of them and no
    // index is used that one of them lacks.
    for (std::size_t i = 0; i < flags.size() && i < settings.numObjects(); ++i)
        if (flags[i])
            write(settings.accessObjectSettings(i));
}

// For values that all objects must share, whatever is selected: texture size, padding and tile
// counts.
void writeAll(const std::function<void(ObjectSettings&)>& write)
{
    const std::optional<uuids::uuid> scene = activeScene();
    if (!scene)
        return;
    SceneSettings& settings = Settings::get().accessSceneSettings(*scene);
    for (std::size_t i = 0; i < settings.numObjects(); ++i)
        write(settings.accessObjectSettings(i));
}

// Sends the object list of the active scene to the user interface again. The map channel setters
// call it after their write.
void republishObjects()
{
    const uuids::uuid scene = ActiveSceneState::get().getActiveSceneId();
    signaling.emitUpdateObjectsList(SceneStorage::get().getObjectDataList(scene));
}

// One value of the selection summary: its key, the key of its "unique" flag and how it is read.
struct SummaryField {
    // Both keys end up as member names in the JSON text that QML parses, so renaming one here
    // breaks its readers. They are written without escaping and must stay plain letters.
    const char* key;
    const char* uniqueKey;
    // Converts to JSON before any comparison, so two records count as equal when the interface
    // would be given the same value.
    std::function<QJsonValue(const ObjectSettings&)> read;
};

const std::vector<SummaryField>& summaryFields()
{
    // Built on the first call and kept. The order here is the member order of the summary, and a
    // new setting needs just one more row. unwrapMode is lowered by 2, so the stored 2 and 3
    // appear as 0 and 1, the numbers setUnwrapMode takes. The unsigned fields are cast to qint64
    // because QJsonValue has no unsigned constructor and the call would be ambiguous.
    static const std::vector<SummaryField> fields = {
        {"unwrapMode", "uniqueUnwrapMode", [](const ObjectSettings& s) { return QJsonValue(s.unwrapMode - 2); }},
        {"width", "uniqueWidth", [](const ObjectSettings& s) { return QJsonValue(static_cast<qint64>(s.width)); }},
        {"height", "uniqueHeight", [](const ObjectSettings& s) { return QJsonValue(static_cast<qint64>(s.height)); }},
        {"stretch", "uniqueStretch", [](const ObjectSettings& s) { return QJsonValue(s.stretch); }},
        {"hardAngle", "uniqueHardAngle", [](const ObjectSettings& s) { return QJsonValue(s.hardAngle); }},
        {"keepSeams", "uniqueKeepSeams", [](const ObjectSettings& s) { return QJsonValue(s.keepSeams); }},
        {"cutConcave", "uniqueCutConcave", [](const ObjectSettings& s) { return QJsonValue(s.cutConcave); }},
        {"angleConcave", "uniqueAngleConcave", [](const ObjectSettings& s) { return QJsonValue(s.angleConcave); }},
        {"cutConvex", "uniqueCutConvex", [](const ObjectSettings& s) { return QJsonValue(s.cutConvex); }},
        {"angleConvex", "uniqueAngleConvex", [](const ObjectSettings& s) { return QJsonValue(s.angleConvex); }},
        {"cutHoles", "uniqueCutHoles", [](const ObjectSettings& s) { return QJsonValue(s.cutHoles); }},
        {"padding", "uniquePadding", [](const ObjectSettings& s) { return QJsonValue(s.padding); }},
        {"packMode", "uniquePackMode", [](const ObjectSettings& s) { return QJsonValue(s.packMode); }},
        {"combine", "uniqueCombine", [](const ObjectSettings& s) { return QJsonValue(s.combine); }},
        {"rotation", "uniqueRotation", [](const ObjectSettings& s) { return QJsonValue(s.rotation); }},
        {"preRotate", "uniquePreRotate", [](const ObjectSettings& s) { return QJsonValue(s.preRotate); }},
        {"fullRotation", "uniqueFullRotation", [](const ObjectSettings& s) { return QJsonValue(s.fullRotation); }},
        {"rescale", "uniqueRescale", [](const ObjectSettings& s) { return QJsonValue(s.rescale); }},
        {"density", "uniqueDensity", [](const ObjectSettings& s) { return QJsonValue(s.density); }},
        {"useDensity", "uniqueUseDensity", [](const ObjectSettings& s) { return QJsonValue(s.useDensity); }},
        {"tilesX", "uniqueTilesX", [](const ObjectSettings& s) { return QJsonValue(static_cast<qint64>(s.tilesX)); }},
        {"tilesY", "uniqueTilesY", [](const ObjectSettings& s) { return QJsonValue(static_cast<qint64>(s.tilesY)); }},
        {"sourceMapChannel", "uniqueSourceMapChannel",
         [](const ObjectSettings& s) { return QJsonValue(static_cast<qint64>(s.sourceMapChannel)); }},
        {"targetMapChannel", "uniqueTargetMapChannel",
         [](const ObjectSettings& s) { return QJsonValue(static_cast<qint64>(s.targetMapChannel)); }},
    };
    return fields;
}

// The values shown while no object is flagged (no active scene, a scene without objects).
ObjectSettings summaryDefaults()
{
    // Fields not set below keep the defaults of ObjectSettings. Mode 3 reaches the interface as 1,
    // since the table subtracts 2.
    ObjectSettings defaults;
    defaults.unwrapMode = 3;
    defaults.density = 0.0;
    return defaults;
}

// One value as compact JSON text.
QByteArray jsonText(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object at the top, so the value is wrapped in an
    // array and the brackets are cut off again: 5 becomes "[5]", three bytes, and mid(1, 1) leaves
    // "5". Strings come out quoted and escaped, which an object name needs.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

// This returns the stored mode, which is 2 or 3 after setUnwrapMode, while the summary reports 0
// or 1.
int SettingsGUI::getUnwrapMode(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::unwrapMode); }
int SettingsGUI::getWidth(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::width); }
int SettingsGUI::getHeight(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::height); }
double SettingsGUI::getStretch(int objectIndex) { return readField<double>(objectIndex, &ObjectSettings::stretch); }
double SettingsGUI::getHardAngle(int objectIndex) { return readField<double>(objectIndex, &ObjectSettings::hardAngle); }
double SettingsGUI::getAngleConcave(int objectIndex) { return readField<double>(objectIndex, &ObjectSettings::angleConcave); }
double SettingsGUI::getAngleConvex(int objectIndex) { return readField<double>(objectIndex, &ObjectSettings::angleConvex); }
double SettingsGUI::getPadding(int objectIndex) { return readField<double>(objectIndex, &ObjectSettings::padding); }
double SettingsGUI::getDensity(int objectIndex) { return readField<double>(objectIndex, &ObjectSettings::density); }
bool SettingsGUI::getKeepSeams(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::keepSeams); }
bool SettingsGUI::getCutConcave(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::cutConcave); }
bool SettingsGUI::getCutConvex(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::cutConvex); }
bool SettingsGUI::getCutHoles(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::cutHoles); }
bool SettingsGUI::getCombine(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::combine); }
bool SettingsGUI::getPreRotate(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::preRotate); }
bool SettingsGUI::getFullRotation(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::fullRotation); }
bool SettingsGUI::getRescale(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::rescale); }
bool SettingsGUI::getUseDensity(int objectIndex) { return readField<bool>(objectIndex, &ObjectSettings::useDensity); }
int SettingsGUI::getPackMode(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::packMode); }
int SettingsGUI::getRotation(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::rotation); }
// setTilesX and setTilesY give every object the same count, so the first record can stand for the
// scene and no index is taken.
int SettingsGUI::getTilesX() { return readField<int>(0, &ObjectSettings::tilesX); }
int SettingsGUI::getTilesY() { return readField<int>(0, &ObjectSettings::tilesY); }
int SettingsGUI::getSourceMapChannel(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::sourceMapChannel); }
int SettingsGUI::getTargetMapChannel(int objectIndex) { return readField<int>(objectIndex, &ObjectSettings::targetMapChannel); }

// Summarises the selection in one pass: the first flagged record supplies the values shown, and
// each later one can only clear "unique" flags. With stretch 0.5 in the first object and 0.8 in
// the second, the text holds "stretch":0.5 and "uniqueStretch":false.
QString SettingsGUI::getSelectionSettings()
{
    const std::vector<SummaryField>& fields = summaryFields();
    std::vector<QJsonValue> values;
    // Runs parallel to fields and values: index f means the same setting in all three. The flags
    // start true, so a single object or the defaults count as unique throughout.
    std::vector<bool> unique(fields.size(), true);
    QString objectName = QStringLiteral("None");

    if (const std::optional<uuids::uuid> scene = activeScene()) {
        SceneSettings& settings = Settings::get().accessSceneSettings(*scene);
        const std::vector<std::uint8_t> flags = SceneStorage::get().getObjectSelectionList(*scene, true);
        std::size_t flagged = 0;
        std::size_t firstFlagged = 0;
        for (std::size_t i = 0; i < flags.size() && i < settings.numObjects(); ++i) {
            if (!flags[i])
                continue;
            const ObjectSettings& record = settings.readObjectSettings(i);
            // The counter is raised even on this first hit, so the branch is taken once and values
            // is filled exactly once.
            if (flagged++ == 0) {
                firstFlagged = i;
                for (const SummaryField& field : fields)
                    values.push_back(field.read(record));
                continue;
            }
            for (std::size_t f = 0; f < fields.size(); ++f)
                if (fields[f].read(record) != values[f])
                    unique[f] = false;
        }
        // The order of the tests matters: a scene whose only object is flagged reads "All", not
        // that object's name. "None" remains only when no scene is active.
        if (flagged == settings.numObjects())
            objectName = QStringLiteral("All");
        else if (flagged == 1)
            objectName = QString::fromStdString(
                SceneStorage::get().getMeshStorage(*scene, static_cast<unsigned>(firstFlagged)).name);
        else
            objectName = QStringLiteral("Multiple");
    }
    // Nothing was flagged, so the defaults fill the list; the loops below index values[f] for
    // every field and need it complete.
    if (values.empty()) {
        const ObjectSettings defaults = summaryDefaults();
        for (const SummaryField& field : fields)
            values.push_back(field.read(defaults));
    }

    // Written by hand to keep the members in this order.
    QByteArray text = "{\"objectName\":" + jsonText(objectName);
    // A QJsonObject would sort its members by name, so the text is joined piece by piece, all
    // values first and then all flags.
    for (std::size_t f = 0; f < fields.size(); ++f)
        text += ",\"" + QByteArray(fields[f].key) + "\":" + jsonText(values[f]);
    for (std::size_t f = 0; f < fields.size(); ++f)
        text += ",\"" + QByteArray(fields[f].uniqueKey) + "\":" + (unique[f] ? "true" : "false");
    text += "}";
    return QString::fromUtf8(text);
}

void SettingsGUI::setUnwrapMode(int value)
{
    // Any value from 1 up selects mode 3, and 0 or less selects mode 2.
    writeSelection([value](ObjectSettings& s) { s.unwrapMode = value >= 1 ? 3 : 2; });
}

void SettingsGUI::setWidth(int value)
{
    // Clamped while still signed: -5 becomes 1, whereas casting first would make it a huge
    // unsigned number. 40000 becomes 32768.
    writeAll([value](ObjectSettings& s) { s.width = static_cast<std::uint32_t>(std::clamp(value, 1, maxTextureSize)); });
}

void SettingsGUI::setHeight(int value)
{
    writeAll([value](ObjectSettings& s) { s.height = static_cast<std::uint32_t>(std::clamp(value, 1, maxTextureSize)); });
}

void SettingsGUI::setStretch(double value)
{
    // Stretch is a fraction, so 1.7 is stored as 1.0.
    writeSelection([value](ObjectSettings& s) { s.stretch = std::clamp(value, 0.0, 1.0); });
}

void SettingsGUI::setHardAngle(double value)
{
    // Degrees from 0 to 180, the same range as for the concave and convex angles below.
    writeSelection([value](ObjectSettings& s) { s.hardAngle = std::clamp(value, 0.0, maxAngle); });
}

void SettingsGUI::setAngleConcave(double value)
{
    writeSelection([value](ObjectSettings& s) { s.angleConcave = std::clamp(value, 0.0, maxAngle); });
}

void SettingsGUI::setAngleConvex(double value)
{
    writeSelection([value](ObjectSettings& s) { s.angleConvex = std::clamp(value, 0.0, maxAngle); });
}

void SettingsGUI::setKeepSeams(bool value) { writeSelection([value](ObjectSettings& s) { s.keepSeams = value; }); }
void SettingsGUI::setCutConcave(bool value) { writeSelection([value](ObjectSettings& s) { s.cutConcave = value; }); }
void SettingsGUI::setCutConvex(bool value) { writeSelection([value](ObjectSettings& s) { s.cutConvex = value; }); }
void SettingsGUI::setCutHoles(bool value) { writeSelection([value](ObjectSettings& s) { s.cutHoles = value; }); }
void SettingsGUI::setCombine(bool value) { writeSelection([value](ObjectSettings& s) { s.combine = value; }); }
void SettingsGUI::setPreRotate(bool value) { writeSelection([value](ObjectSettings& s) { s.preRotate = value; }); }
void SettingsGUI::setFullRotation(bool value) { writeSelection([value](ObjectSettings& s) { s.fullRotation = value; }); }
void SettingsGUI::setRescale(bool value) { writeSelection([value](ObjectSettings& s) { s.rescale = value; }); }
void SettingsGUI::setUseDensity(bool value) { writeSelection([value](ObjectSettings& s) { s.useDensity = value; }); }

void SettingsGUI::setPadding(double value)
{
    // Goes to every object, selected or not; 200 is stored as 128.
    writeAll([value](ObjectSettings& s) { s.padding = std::clamp(value, 0.0, maxPadding); });
}

void SettingsGUI::setPackMode(int value)
{
    // Only two modes are stored: a positive value gives 1, anything else 0.
    writeSelection([value](ObjectSettings& s) { s.packMode = value > 0 ? 1 : 0; });
}

void SettingsGUI::setRotation(int value)
{
    // The clamp comes before the narrowing: 300 is stored as 3, while a bare cast to 8 bits would
    // give 44.
    writeSelection([value](ObjectSettings& s) { s.rotation = static_cast<std::int8_t>(std::clamp(value, 0, maxRotationStep)); });
}

void SettingsGUI::setDensity(double value)
{
    writeSelection([value](ObjectSettings& s) { s.density = value; });
}

void SettingsGUI::setTilesX(int value)
{
    // 200 is stored as 127; as a signed 8-bit number it would read as -56.
    writeAll([value](ObjectSettings& s) { s.tilesX = static_cast<std::uint32_t>(std::clamp(value, 1, maxTiles)); });
}

void SettingsGUI::setTilesY(int value)
{
    writeAll([value](ObjectSettings& s) { s.tilesY = static_cast<std::uint32_t>(std::clamp(value, 1, maxTiles)); });
}

void SettingsGUI::setSourceMapChannel(int value)
{
    writeSelection([value](ObjectSettings& s) { s.sourceMapChannel = static_cast<std::uint32_t>(std::clamp(value, 0, lastMapChannel)); });
    // Must follow the write, so that the list is built with the new channel already stored. It is
    // sent even if no record was written.
    republishObjects();
}

void SettingsGUI::setTargetMapChannel(int value)
{
    // Same range as the source channel, from 0 to lastMapChannel, so a negative number selects
    // channel 0.
    writeSelection([value](ObjectSettings& s) { s.targetMapChannel = static_cast<std::uint32_t>(std::clamp(value, 0, lastMapChannel)); });
    republishObjects();
}
