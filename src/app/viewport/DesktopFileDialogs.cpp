/*
 * Asks Qt's platform theme, through Qt's private headers, whether it can really make a file
 * dialog, and remembers the answer.
 */
#include "DesktopFileDialogs.h"

#include <QCoreApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformdialoghelper.h>
#include <qpa/qplatformtheme.h>

#include <memory>

namespace {

bool platformMakesFileDialogs()
{
    if (QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
        return false;
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    if (!theme || !theme->usePlatformNativeDialog(QPlatformTheme::FileDialog))
        return false;
    // A theme may offer the kind and still make none here.
    const std::unique_ptr<QPlatformDialogHelper> helper(theme->createPlatformDialogHelper(QPlatformTheme::FileDialog));
    return helper != nullptr;
}

} // namespace

bool desktopOffersFileDialogs()
{
    // The first answer is kept, so the QGuiApplication must exist before the first call; without a
    // platform theme the result stays false.
    static const bool offered = platformMakesFileDialogs();
    return offered;
}
