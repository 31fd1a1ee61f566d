/*
 * Declares the outliner row that QML reads and edits through properties. The id ties a row to an
 * object of the active scene by index, so it has to be right before a flag is written; the other
 * descriptive fields stay within the row.
 */
#pragma once

#include <QObject>
#include <QString>

// One row of the object outliner. Rows are copied into lists by value: a copy is a new QObject with
// every field of the source. Writing selected, hidden or groupFiltered from the user interface
// also writes the flag into the object of the active scene.
class QmlObjectData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id READ getId WRITE setId NOTIFY idChanged)
    Q_PROPERTY(int groupId READ getGroupId WRITE setGroupId NOTIFY groupIdChanged)
    Q_PROPERTY(int sortIndex READ getSortIndex WRITE setSortIndex NOTIFY sortIndexChanged)
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString source READ getSource WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString target READ getTarget WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool selected READ getSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool hidden READ getHidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(bool groupFiltered READ getGroupFiltered WRITE setGroupFiltered NOTIFY groupFilteredChanged)

public:
    // QML needs this constructor to create the type itself, as RunGui registers it. Such a row has
    // id -1 and reaches no object until setId is called.
    QmlObjectData() = default;
    QmlObjectData(int id, int groupId, int sortIndex, QString name, QString source, QString target,
                  bool selected, bool hidden, bool groupFiltered);
    // Written out because QObject's own copy operations are deleted, which would otherwise delete
    // these too.
    QmlObjectData(const QmlObjectData& other);
    QmlObjectData& operator=(const QmlObjectData& other);
    ~QmlObjectData() override = default;

    int getId() const { return id; }
    int getGroupId() const { return groupId; }
    int getSortIndex() const { return sortIndex; }
    QString getName() const { return name; }
    QString getSource() const { return source; }
    QString getTarget() const { return target; }
    bool getSelected() const { return selected; }
    bool getHidden() const { return hidden; }
    bool getGroupFiltered() const { return groupFiltered; }

    // The setters from here to setTarget emit their signal only if the value differs, so writing
    // the same value back cannot start a loop of updates.
    void setId(int value);
    void setGroupId(int value);
    void setSortIndex(int value);
    void setName(const QString& value);
    void setSource(const QString& value);
    void setTarget(const QString& value);
    // Call setId first when filling a row: these three setters use the id held at the time of the
    // call.
    void setSelected(bool value);
    void setHidden(bool value);
    void setGroupFiltered(bool value);

signals:
    void idChanged();
    void groupIdChanged();
    void sortIndexChanged();
    void nameChanged();
    void sourceChanged();
    void targetChanged();
    void selectedChanged();
    void hiddenChanged();
    void groupFilteredChanged();

private:
    void copyFields(const QmlObjectData& other);

    // Negative means no object; valid ids start at 0.
    int id = -1;
    int groupId = -1;
    int sortIndex = -1;
    QString name;
    // Placeholder text until a source is set.
    QString source = QStringLiteral("?");
    QString target = QStringLiteral("?");
    bool selected = false;
    bool hidden = false;
    bool groupFiltered = false;
};
