#pragma once

#include <QObject>
#include <QString>

// One tile of the dashboard of loaded scenes. Copies are new QObjects with every field of the source.
class QmlSceneData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString uuid READ getUuid WRITE setUuid)
    Q_PROPERTY(QString name READ getName WRITE setName)
    Q_PROPERTY(bool active READ getActive WRITE setActive)

public:
    QmlSceneData(QString uuid, QString name, bool active);
    QmlSceneData(const QmlSceneData& other);
    QmlSceneData& operator=(const QmlSceneData& other);
    ~QmlSceneData() override = default;

    QString getUuid() const { return uuid; }
    QString getName() const { return name; }
    bool getActive() const { return active; }

    void setUuid(const QString& value) { uuid = value; }
    void setName(const QString& value) { name = value; }
    void setActive(bool value) { active = value; }

private:
    QString uuid; // canonical 8-4-4-4-12 text
    QString name;
    bool active = false;
};
