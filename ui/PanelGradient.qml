import QtQuick
import Tarvolo 1.0

// The vertical two-colour gradient of every panel.
Gradient {
    GradientStop { position: 0.0; color: Style.panelTopColor }
    GradientStop { position: 1.0; color: Style.panelBottomColor }
}
