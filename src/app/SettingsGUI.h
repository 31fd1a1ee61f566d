#pragma once

#include <QObject>
#include <QString>

// The user interface's access to the per-object pack settings of the active scene. Setters keep each
// value in range and write it either to the selection (the selected objects, or every object when none
// is selected) or to every object of the scene. Without an active scene the getters return neutral
// values and the setters change nothing. GUI thread only.
class SettingsGUI : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    int getUnwrapMode(int objectIndex); // 2 Pack, 3 Keep
    int getWidth(int objectIndex);
    int getHeight(int objectIndex);
    double getStretch(int objectIndex);
    double getHardAngle(int objectIndex);
    double getAngleConcave(int objectIndex);
    double getAngleConvex(int objectIndex);
    double getPadding(int objectIndex);
    double getDensity(int objectIndex);
    bool getKeepSeams(int objectIndex);
    bool getCutConcave(int objectIndex);
    bool getCutConvex(int objectIndex);
    bool getCutHoles(int objectIndex);
    bool getCombine(int objectIndex);
    bool getPreRotate(int objectIndex);
    bool getFullRotation(int objectIndex);
    bool getRescale(int objectIndex);
    bool getUseDensity(int objectIndex);
    int getPackMode(int objectIndex);
    int getRotation(int objectIndex);
    int getTilesX(); // of object 0
    int getTilesY();
    int getSourceMapChannel(int objectIndex);
    int getTargetMapChannel(int objectIndex);
    // Compact JSON: the values of the first flagged object, a "unique" flag per value telling whether
    // every flagged object agrees, and "objectName" ("None", "All", "Multiple" or the object's name).
    QString getSelectionSettings();

    void setUnwrapMode(int value); // the row of the mode list: 0 Pack, 1 Keep
    void setWidth(int value);
    void setHeight(int value);
    void setStretch(double value);
    void setHardAngle(double value);
    void setAngleConcave(double value);
    void setAngleConvex(double value);
    void setKeepSeams(bool value);
    void setCutConcave(bool value);
    void setCutConvex(bool value);
    void setCutHoles(bool value);
    void setCombine(bool value);
    void setPreRotate(bool value);
    void setFullRotation(bool value);
    void setRescale(bool value);
    void setUseDensity(bool value);
    void setPadding(double value);
    void setPackMode(int value);
    void setRotation(int value);
    void setDensity(double value);
    void setTilesX(int value);
    void setTilesY(int value);
    // Both republish the outliner rows, which show the channel numbers.
    void setSourceMapChannel(int value);
    void setTargetMapChannel(int value);
};

// The one bridge of the process, alive from static initialisation to exit.
extern SettingsGUI settingsGUI;
