#pragma once

#include <string>

#include <QObject>
#include <QVariant>

// The hub through which the application core notifies the user interface. The core never emits
// the signals itself; it calls the emit functions.
class Signaling : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // severity: 0 error, 1 success, 2 update available, 3 warning. The text is UTF-8 and is cut at
    // its first NUL byte.
    void emitUserNotification(int severity, const std::string& message);

signals:
    void userNotification(int severity, QVariant message);
};

// The one hub of the process, alive from static initialisation to exit.
extern Signaling signaling;
