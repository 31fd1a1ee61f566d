#pragma once

#include <QObject>
#include <QString>

// One entry of the looks menu; read-only for the user interface.
class QmlMatcapData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ getPath CONSTANT)
    Q_PROPERTY(QString name READ getName CONSTANT)
    Q_PROPERTY(bool ignoreDisplay READ getIgnoreDisplay CONSTANT)

public:
    QmlMatcapData(QString path, QString name, bool ignoreDisplay);
    QmlMatcapData(const QmlMatcapData& other);
    QmlMatcapData& operator=(const QmlMatcapData& other);
    ~QmlMatcapData() override = default;

    QString getPath() const { return path; }
    QString getName() const { return name; }
    // The look's name is not shown as the current look.
    bool getIgnoreDisplay() const { return ignoreDisplay; }

private:
    QString path;
    QString name;
    bool ignoreDisplay = false;
};
