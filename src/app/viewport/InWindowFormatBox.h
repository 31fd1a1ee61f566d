#pragma once

#include "InWindowDialogParts.h"

#include <QObject>

// The in-window dialog's format box lists the filters as they read to the user (the dialog matches their
// patterns of any case, see DialogNameFilters.h) and starts on the dialog's selected format, which Qt 6.4's
// box does not. A pick in the box selects the filter the dialog knows by its own text, and in save mode
// gives the keys back to the name field.
void fitFormatBox(const InWindowDialogParts& parts);

// Takes the box's picks instead of Qt's own handler, which would hand the dialog the label as shown.
class FormatBoxPicks : public QObject {
    Q_OBJECT

public:
    explicit FormatBoxPicks(const InWindowDialogParts& parts);

public slots:
    void picked(int row);

private:
    InWindowDialogParts parts;
};
