import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// One checker tiling button: sends its factor to the viewport; it shows no selected state.
Rectangle {
    id: checkerTileRoot
    property real tiling: 1.0

    color: "transparent"
    width: 24
    height: 24

    Button {
        anchors.fill: parent
        topInset: 0; bottomInset: 0; leftInset: 0; rightInset: 0
        topPadding: 0; bottomPadding: 0; leftPadding: 0; rightPadding: 0
        verticalPadding: 0
        spacing: 0
        text: "" + checkerTileRoot.tiling
        display: AbstractButton.TextOnly
        font.family: roboto_medium.name
        font.pixelSize: 12
        font.capitalization: Font.MixedCase
        flat: true
        Material.theme: Style.materialBase
        Material.background: Style.viewportBgCenter
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Checker Tiling Factor")
        ToolTip.delay: 1000
        ToolTip.timeout: 5000
        onClicked: renderer.matcapSetTiling(checkerTileRoot.tiling)
    }
}
