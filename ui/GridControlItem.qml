import QtQuick
import Tarvolo 1.0

// One cell of the tile grid; highlighted wins over selected.
Rectangle {
    property int idX: 0
    property int idY: 0
    property bool selected: false
    property bool highlighted: false

    function updateSelected(tileX, tileY) {
        selected = idX <= tileX && idY <= tileY
    }

    function updateHighlighted(tileX, tileY) {
        highlighted = idX <= tileX && idY <= tileY
    }

    width: 10
    height: 10
    color: highlighted ? Style.tileHoverColor : selected ? Style.tileSelectedColor : Style.tileNormalColor
    border.width: 1
    border.color: highlighted ? Style.tileBorderHoverColor : selected ? Style.tileBorderSelectedColor
                                                                      : Style.tileBorderNormalColor
}
