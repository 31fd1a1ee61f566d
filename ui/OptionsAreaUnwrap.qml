import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The "Unwrap" page of the pack panel: the unwrap options of the selection in the unwrapping edition, an
// upgrade page in the packing edition. The options page is fed in both editions. updateFromSettings shows
// stored values and calls no setter; every user edit goes to its setter at once.
Rectangle {
    id: unwrapContents

    function updateFromSettings(settings) {
        keepSeams.enabled = settings.keepSeams
        spinStretch.updateValue(settings.stretch, settings.uniqueStretch)
        spinHardAngle.updateValue(settings.hardAngle, settings.uniqueHardAngle)
        spinCutGrooves.updateCheckbox(settings.cutConcave)
        spinCutGrooves.updateValue(settings.angleConcave, settings.uniqueAngleConcave)
        spinCutRidges.updateCheckbox(settings.cutConvex)
        spinCutRidges.updateValue(settings.angleConvex, settings.uniqueAngleConvex)
        cutHoles.enabled = settings.cutHoles
        shared.updateFromSettings(settings)
    }

    function enableDimmer() {
        unwrapDimmer.visible = true
    }

    function disableDimmer() {
        unwrapDimmer.visible = false
    }

    width: parent ? parent.width : 0
    height: pages.height
    radius: 4
    z: 2
    gradient: PanelGradient {}

    // Keeps clicks and wheel turns on empty parts away from the viewport beneath the panel.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onClicked: {}
        onWheel: {}
    }

    Dimmer {
        id: unwrapDimmer

        anchors.topMargin: 37
    }

    StackLayout {
        id: pages

        width: unwrapContents.width
        height: implicitHeight
        currentIndex: hasUnwrapper ? 0 : 1

        Column {
            spacing: 6
            bottomPadding: 16

            OptionsAreaShared {
                id: shared
            }

            Separator {}

            SwitchOption {
                id: keepSeams

                name: qsTr("Keep Seams")
                description: qsTr("Use existing UV-seams")
                enabled: false
                onToggled: settingsGui.setKeepSeams(enabled)
            }

            Separator {}

            SpinnerRow {
                id: spinStretch

                name: qsTr("Stretch")
                description: qsTr("UV stretch tolerance")
                min: 0.0
                max: 1.0
                stepSize: 0.05
                val: 0.15
                onChanged: newValue => settingsGui.setStretch(newValue)
            }

            Separator {}

            SpinnerRow {
                id: spinHardAngle

                name: qsTr("Hard Angle")
                description: qsTr("Maximum total angle a chart can bend")
                min: 0.0
                max: 180.0
                stepSize: 1.0
                val: 90
                onChanged: newValue => settingsGui.setHardAngle(newValue)
            }

            Separator {}

            SpinnerRow {
                id: spinCutGrooves

                name: qsTr("Cut Grooves")
                description: qsTr("UV Seams along grooves")
                hasCheckbox: true
                min: 0.0
                max: 180.0
                stepSize: 1.0
                val: 45
                onChanged: newValue => settingsGui.setAngleConcave(newValue)
                onChecked: newValue => settingsGui.setCutConcave(newValue)
            }

            Separator {}

            SpinnerRow {
                id: spinCutRidges

                name: qsTr("Cut Ridges")
                description: qsTr("UV Seams along ridges")
                hasCheckbox: true
                min: 0.0
                max: 180.0
                stepSize: 1.0
                val: 45
                onChanged: newValue => settingsGui.setAngleConvex(newValue)
                onChecked: newValue => settingsGui.setCutConvex(newValue)
            }

            Separator {}

            SwitchOption {
                id: cutHoles

                name: qsTr("Cut Holes")
                description: qsTr("Add seams to remove holes")
                enabled: false
                onToggled: settingsGui.setCutHoles(enabled)
            }
        }

        Rectangle {
            implicitHeight: 475
            color: "#00000000"

            Text {
                id: getTarvoloTitle

                y: 12
                width: parent.width
                text: qsTr("Missing\nAuto Unwrapping?")
                color: Style.textColor
                font.family: roboto_regular.font.family
                font.weight: roboto_regular.font.weight
                font.pointSize: 16
                lineHeight: 1.2
                horizontalAlignment: Text.AlignHCenter
            }

            Image {
                id: getTarvoloImage

                anchors.top: getTarvoloTitle.bottom
                anchors.topMargin: 2
                anchors.horizontalCenter: parent.horizontalCenter
                source: "../assets/ui-graphics/call_to_upgrade.png"
            }

            Button {
                id: getTarvoloButton

                width: parent.width - 32
                height: 48
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                topInset: 0
                bottomInset: 0
                spacing: 6
                padding: 12
                font.pointSize: 12
                font.letterSpacing: 0.25
                Material.theme: Style.materialBase
                Material.elevation: 16
                Material.background: Style.accentColor
                Material.foreground: Style.buttonTextColor
                text: qsTr("Get Tarvolex!")
                onClicked: Qt.openUrlExternally(AppLinks.unwrapperSite)
            }
        }
    }
}
