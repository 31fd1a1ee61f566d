#pragma once

#include "InWindowDialogParts.h"

#include <QObject>
#include <QPointer>

class QEvent;
class QQuickWindow;

// Qt 6.4's in-window save dialog opens with the keys in its file list, and puts them there again once it
// has listed the folder: letters typed there move the list's current entry unseen, and Return writes onto
// that entry. As desktop save dialogs do, the keys go to the name field instead, its base name selected,
// until the user clicks or tabs elsewhere. Return in the field exports to what the field shows, as the
// accept button does, and a typed extension of an export format shows that format in the format box.
void keepKeysInNameField(const InWindowDialogParts& parts);

// The keeper of one in-window save dialog, made at its first opening and kept with it.
class NameFieldKeys : public QObject {
    Q_OBJECT

public:
    explicit NameFieldKeys(const InWindowDialogParts& parts);

    // The dialog was just opened: the keys go to the name field.
    void opened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void focusMoved();
    void nameEdited();
    void nameAccepted();
    void acceptTypedName();
    void visibilityChanged();

private:
    void takeKeys();

    InWindowDialogParts parts;
    QPointer<QQuickWindow> window;
    // Since the opening: the user moved the keys (a click, Tab) or typed into the name field.
    bool userMovedKeys = false;
    bool userTyped = false;
};
