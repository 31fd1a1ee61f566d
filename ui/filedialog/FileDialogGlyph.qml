import QtQuick
import QtQuick.Shapes
import Tarvolo 1.0

// The small line drawings of the window's file dialog, in the theme's ink: a folder, a file, or the arrow
// of the button that goes up one folder.
Shape {
    id: glyph

    // "folder", "file" or "up"
    property string kind: "file"
    property color ink: Style.textSubtitle

    implicitWidth: 16
    implicitHeight: 16
    // Smooth lines without a multisampled window.
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: glyph.ink
        strokeWidth: 1.5
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        PathSvg {
            path: glyph.kind === "folder" ? "M 1.5 3.5 L 6 3.5 L 7.5 5 L 14.5 5 L 14.5 13 L 1.5 13 Z"
                : glyph.kind === "up" ? "M 8 13.5 L 8 3 M 3.5 7.5 L 8 3 L 12.5 7.5"
                : "M 3.5 1.5 L 10 1.5 L 12.5 4 L 12.5 14.5 L 3.5 14.5 Z M 10 1.5 L 10 4 L 12.5 4"
        }
    }
}
