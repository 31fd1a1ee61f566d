/*
 * Keeps keyboard focus in the name field of an in-window save dialog and carries out what is typed
 * there. Each opening resets the keeper's two flags and puts its event filter on the window; the
 * filter notes presses and tabs, and focusMoved takes focus back from the file list only while
 * none was noted. Edits can change the format box, and Return leads to the accept button through a
 * queued call.
 */
#include "InWindowNameField.h"

#include "DialogFilePath.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariant>

void keepKeysInNameField(const InWindowDialogParts& parts)
{
    // The keeper is a direct child of the popup, so a later opening finds it again; a second one
    // would double every connection.
    auto* keys = parts.popup->findChild<NameFieldKeys*>(QString(), Qt::FindDirectChildrenOnly);
    if (!keys)
        keys = new NameFieldKeys(parts);
    keys->opened();
}

NameFieldKeys::NameFieldKeys(const InWindowDialogParts& parts)
    : QObject(parts.popup), parts(parts), window(parts.nameField->window())
{
    connect(parts.nameField, SIGNAL(textEdited()), this, SLOT(nameEdited()));
    connect(parts.nameField, SIGNAL(accepted()), this, SLOT(nameAccepted()));
    connect(parts.popup, SIGNAL(visibleChanged()), this, SLOT(visibilityChanged()));
    if (window)
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &NameFieldKeys::focusMoved);
}

void NameFieldKeys::opened()
{
    userMovedKeys = false;
    userTyped = false;
    // The filter comes off when the popup hides, so each opening has to install it again.
    if (window) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }
    takeKeys();
}

bool NameFieldKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Only the user's own moves take the keys out of the field: a press anywhere, or Tab.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        userMovedKeys = true;
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            userMovedKeys = true;
        break;
    }
    default:
        break;
    }
    // The base class returns false, so the noted events still reach their targets.
    return QObject::eventFilter(watched, event);
}

void NameFieldKeys::takeKeys()
{
    QQuickItem* field = parts.nameField;
    field->forceActiveFocus(Qt::OtherFocusReason);
    // Selecting again after the user has typed would let the next letter wipe out the name so far.
    if (userTyped)
        return;
    // The base name is selected, so that typing replaces it and keeps the extension.
    const QString name = field->property("text").toString();
    // "model.fbx" has its last dot at 5, so "model" is selected; ".fbx" (dot at 0) and "model" (no
    // dot, -1) are selected whole.
    const qsizetype dot = name.lastIndexOf('.');
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, int(dot > 0 ? dot : name.size())));
}

void NameFieldKeys::focusMoved()
{
    if (userMovedKeys || !window || !parts.popup->property("visible").toBool())
        return;
    QQuickItem* focus = window->activeFocusItem();
    // Focus in the list or in one of its entries counts. The focus change that takeKeys causes
    // comes back here and stops at this test.
    if (focus && parts.fileList && (focus == parts.fileList || parts.fileList->isAncestorOf(focus)))
        takeKeys();
}

void NameFieldKeys::nameEdited()
{
    userTyped = true;
    if (!parts.formatBox)
        return;
    const int shown = parts.formatBox->property("currentIndex").toInt();
    const int named = exportRowOfName(parts.nameField->property("text").toString(), shown);
    // A negative row, or the row already shown, leaves the box and the folder's listing alone.
    if (named >= 0 && named != shown)
        selectFormatRow(parts, named);
}

void NameFieldKeys::nameAccepted()
{
    // The dialog takes the typed name when the field finishes its edit, right after this.
    if (!parts.nameField->property("text").toString().trimmed().isEmpty())
        QMetaObject::invokeMethod(this, "acceptTypedName", Qt::QueuedConnection);
}

void NameFieldKeys::acceptTypedName()
{
    QQuickItem* button = parts.acceptButton;
    if (!parts.popup->property("visible").toBool() || !button || !button->isEnabled() || !parts.buttonBox)
        return;
    // As a click on the accept button, which takes the typed name.
    const QMetaObject* box = parts.buttonBox->metaObject();
    // Invoking a signal's meta-method emits it, so the button box's own click handlers run with
    // this button as argument.
    const QMetaMethod clicked = box->method(box->indexOfSignal("clicked(QQuickAbstractButton*)"));
    clicked.invoke(parts.buttonBox, Qt::DirectConnection, QGenericArgument("QQuickAbstractButton*", &button));
}

void NameFieldKeys::visibilityChanged()
{
    if (window && !parts.popup->property("visible").toBool())
        window->removeEventFilter(this);
}
