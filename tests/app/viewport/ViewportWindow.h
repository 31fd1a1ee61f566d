#pragma once

#include <FboInSGRenderer.h>

#include <QImage>
#include <QQuickView>
#include <QString>

#include <memory>
#include <string>

// One window for the whole test binary: an 800 x 600 view whose root holds the viewport item, as the
// main window does, with the signal hub publishing into its context.
namespace viewporttest {

QQuickView& view();
FboInSGRenderer& item();
// Renders frames until one has been swapped; false when none came within the time-out.
bool frame();
QImage grab();

// What went wrong setting the window up; empty when it stands.
const std::string& problem();

} // namespace viewporttest
