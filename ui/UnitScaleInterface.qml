import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolo 1.0

// What one unit of the active scene measures: a button showing it (as the core words it) and the modal
// "Unit System" dialog it opens. The setting lives with the scene in the core; every change goes there at once.
Rectangle {
    id: usiRoot

    readonly property color bgDefault: Style.uvToggleDefault
    readonly property color bgHover: Style.uvToggleHover

    function show() {
        updateDisplay()
        unitScale.updateValue(renderer.getSceneUnitScale(), true)
        unitType.currentSelection = renderer.getSceneUnitTypeIndex()
        usiRoot.visible = true
    }

    function hide() {
        usiRoot.visible = false
    }

    function updateDisplay() {
        usiLabel.text = renderer.getSceneUnitString()
        unwrapMenu.updateUnitTypeLabel()
    }

    width: 120
    height: 28
    anchors.right: viewmodeInterface.left
    anchors.rightMargin: 12
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 12
    color: "#00000000"
    visible: false

    Rectangle {
        id: usiArea

        property bool isHover: false

        width: usiRoot.width
        height: usiRoot.height
        radius: 3
        color: isHover ? usiRoot.bgHover : usiRoot.bgDefault

        Text {
            id: usiLabel
            width: parent.width
            height: parent.height
            color: Style.textColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            font.family: roboto_medium.font.family
            font.weight: roboto_medium.font.weight
            font.pixelSize: 12
            // Set once here, then only by updateDisplay().
            Component.onCompleted: text = renderer.getSceneUnitString()
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onEntered: usiArea.isHover = true
            onExited: usiArea.isHover = false
            onClicked: usiDialog.visible = !usiDialog.visible
        }
    }

    // Modal: covers the whole window wherever the button sits.
    Rectangle {
        id: usiDialog

        x: -usiRoot.x
        y: -usiRoot.y
        width: usiRoot.parent ? usiRoot.parent.width : 0
        height: usiRoot.parent ? usiRoot.parent.height : 0
        color: Style.dimmColor
        visible: false

        // Every button, the wheel and the hover stop here; a click beside the window does not close it.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        PanelShadow {
            anchors.fill: usiWindow
            radius: usiWindow.radius
        }

        Rectangle {
            id: usiWindow

            width: 256
            height: 560
            radius: 8
            anchors.centerIn: parent
            gradient: PanelGradient {}

            Label {
                id: usiTitle
                anchors.top: parent.top
                anchors.topMargin: 20
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Unit System"
                font.pixelSize: 16
                font.family: roboto_medium.font.family
                font.weight: roboto_medium.font.weight
                color: Style.textColor
            }

            Separator {
                anchors.top: usiTitle.bottom
                anchors.topMargin: 16
            }

            ColumnLayout {
                id: usiColumn
                anchors.top: usiTitle.bottom
                anchors.topMargin: 16
                anchors.left: usiTitle.left
                anchors.leftMargin: -80
                height: 360
                spacing: 0

                Repeater {
                    id: unitType

                    // In the core's order: the position is the unit index stored with the scene.
                    property int currentSelection: 1

                    model: [qsTr("mm"), qsTr("cm"), qsTr("m"), qsTr("km"), qsTr("in"), qsTr("ft"), qsTr("mi")]

                    RadioButton {
                        required property int index
                        required property string modelData

                        text: modelData
                        checked: index === unitType.currentSelection
                        spacing: 16
                        font.family: roboto_medium.font.family
                        font.weight: roboto_medium.font.weight
                        onClicked: {
                            unitType.currentSelection = index
                            renderer.setSceneUnit(index, unitScale.getValue())
                            usiRoot.updateDisplay()
                        }
                    }
                }
            }

            Separator {
                anchors.top: usiColumn.bottom
                anchors.topMargin: 10
            }

            // The spinner's range ends where its 32-bit inner value does.
            SpinnerRow {
                id: unitScale
                anchors.top: usiColumn.bottom
                anchors.topMargin: 16
                name: qsTr("Unit Scale")
                description: qsTr("Convert system units")
                min: 0.01
                max: 21474836.47
                val: 1
                stepSize: 1
                onChanged: newValue => {
                    // Typing reports each keystroke unclamped ("0" on the way to "0.5"); a scale outside the
                    // row's range never reaches the scene.
                    if (!(newValue >= min && newValue <= max))
                        return
                    renderer.setSceneUnit(unitType.currentSelection, newValue)
                    usiRoot.updateDisplay()
                }
            }

            Separator {
                anchors.top: unitScale.bottom
                anchors.topMargin: 6
            }

            Button {
                width: 128
                anchors.top: unitScale.bottom
                anchors.topMargin: 24
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Close")
                font.pixelSize: 16
                font.family: roboto_medium.font.family
                font.weight: roboto_medium.font.weight
                flat: true
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Use Settings and Close")
                onClicked: usiDialog.visible = false
            }
        }
    }
}
