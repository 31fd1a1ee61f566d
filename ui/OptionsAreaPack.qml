import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// The "Pack" page of the pack panel: the packing options of the selection. updateFromSettings shows stored
// values and calls no setter; every user edit goes to its setter at once. Hosts the tiles popup.
Rectangle {
    id: packContents

    function updateFromSettings(settings) {
        spinSize.updateValue(settings.width, true)
        spinPadding.updateValue(settings.padding, true)
        spinDensity.updateValue(settings.density, true)
        spinDensity.updateCheckbox(settings.useDensity)
        packMode.val = settings.packMode
        rotation.val = settings.rotation
        combine.enabled = settings.combine
        preRotate.enabled = settings.preRotate
        fullRotation.enabled = settings.fullRotation
        rescale.enabled = settings.rescale
        tilesControl.updateTiling(settings.tilesX, settings.tilesY)
        if (!hasUnwrapper)
            shared.updateFromSettings(settings)
    }

    function enableDimmer() {
        packDimmer.visible = true
    }

    function disableDimmer() {
        packDimmer.visible = false
    }

    function updateUnitTypeLabel() {
        spinDensity.description = "Pixels per " + renderer.getSceneUnitType()
    }

    width: parent ? parent.width : 0
    // The column is the area's bounding box (the popup stays inside it, the shields fill the area).
    height: optionsColumn.height
    radius: 4
    z: 1
    gradient: PanelGradient {}

    // Keeps clicks and wheel turns on empty parts away from the viewport beneath the panel.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onClicked: {}
        onWheel: {}
    }

    Dimmer {
        id: packDimmer

        anchors.topMargin: 69
    }

    Column {
        id: optionsColumn

        width: packContents.width
        spacing: 6
        bottomPadding: 16

        OptionsAreaShared {
            id: shared

            visible: !hasUnwrapper
        }

        Row {
            spacing: 7
            leftPadding: 16
            topPadding: 10
            bottomPadding: 10
            z: 1

            Dropdown {
                id: packMode

                hasIcons: true
                hasLabelInDropdown: true
                options: [qsTr("Efficient"), qsTr("Quality")]
                displayItems: [Style.iconPackEfficient, Style.iconPackQuality]
                onChanged: settingsGui.setPackMode(val)
            }

            Dropdown {
                id: rotation

                options: [qsTr("Rotation"), qsTr("Rotation"), qsTr("Rotation"), qsTr("Rotation")]
                displayItems: [qsTr("180°"), qsTr("90°"), qsTr("45°"), qsTr("23°")]
                onChanged: settingsGui.setRotation(val)
            }

            Button {
                id: buttonUVTile

                width: 70
                height: 44
                topInset: 0
                bottomInset: 0
                topPadding: 5
                rightPadding: 0
                bottomPadding: 0
                leftPadding: 0
                Material.theme: Style.materialBase
                Material.background: Style.comboBGColor
                Material.foreground: Style.comboTextColor
                display: AbstractButton.TextUnderIcon
                spacing: 4
                icon.source: "../assets/icons/tile_dark.svg"
                icon.width: 16
                icon.height: 16
                font.family: roboto_medium.font.family
                font.weight: roboto_medium.font.weight
                font.pixelSize: 11
                font.capitalization: Font.MixedCase
                text: qsTr("Tile UVs")
                onClicked: tilesControl.toggle()
                // Square corners, like the dropdown faces.
                Component.onCompleted: background.radius = 0

                CustomElementBorder {
                    borderWidth: 1
                    borderColor: Style.comboBorderColor
                }
            }
        }

        Separator {}

        SpinnerRow {
            id: spinSize

            name: qsTr("Size")
            description: qsTr("UV Sheet pixel dimension")
            min: 1
            max: 32768
            stepSize: 128
            decimals: 0
            val: 1024
            // One size stands for both sides of the sheet.
            onChanged: newValue => {
                settingsGui.setWidth(newValue)
                settingsGui.setHeight(newValue)
            }
        }

        Separator {}

        SpinnerRow {
            id: spinPadding

            name: qsTr("Padding")
            description: qsTr("Distance between UV charts")
            min: 0.0
            max: 128.0
            stepSize: 0.1
            val: 2
            onChanged: newValue => settingsGui.setPadding(newValue)
        }

        Separator {}

        SwitchOption {
            id: preRotate

            name: qsTr("Pre-Rotate")
            description: qsTr("Optimal pre-orientation")
            enabled: true
            onToggled: settingsGui.setPreRotate(enabled)
        }

        Separator {}

        SwitchOption {
            id: combine

            name: qsTr("Combine")
            description: qsTr("Combine objects in same UV")
            enabled: true
            onToggled: settingsGui.setCombine(enabled)
        }

        Separator {}

        SwitchOption {
            id: rescale

            name: qsTr("Rescale")
            description: qsTr("Rescale UV charts uniformly")
            enabled: true
            onToggled: settingsGui.setRescale(enabled)
        }

        Separator {}

        SpinnerRow {
            id: spinDensity

            name: qsTr("Texel Density")
            description: qsTr("Pixels per unit")
            hasCheckbox: true
            min: 0.0
            max: 65536.0
            stepSize: 10.0
            val: 100
            onChanged: newValue => settingsGui.setDensity(newValue)
            onChecked: newValue => settingsGui.setUseDensity(newValue)
        }

        Separator {}

        SwitchOption {
            id: fullRotation

            name: qsTr("Full Rotation")
            description: qsTr("Adds 180° to each rotation angle")
            enabled: false
            onToggled: settingsGui.setFullRotation(enabled)
        }
    }

    OptionsAreaTiles {
        id: tilesControl
    }
}
