import QtQuick
import Tarvolo 1.0

// The mode, source channel and target channel of the selected objects, as three choosers in a row. A host
// shows stored values through updateFromSettings (which calls no setter); each user choice is stored at once.
Row {
    // Shows the selection's values; a chooser whose objects disagree draws its face as mixed.
    function updateFromSettings(settings) {
        unwrapMode.val = settings.unwrapMode
        unwrapMode.uniqueValue = settings.uniqueUnwrapMode
        sourceUV.val = settings.sourceMapChannel
        sourceUV.uniqueValue = settings.uniqueSourceMapChannel
        targetUV.val = settings.targetMapChannel
        targetUV.uniqueValue = settings.uniqueTargetMapChannel
    }

    spacing: 7
    leftPadding: 16
    topPadding: 10
    bottomPadding: 10
    // An open list covers the rows below in the host's column.
    z: 2

    Dropdown {
        id: unwrapMode

        hasIcons: true
        hasLabelInDropdown: true
        options: hasUnwrapper ? [qsTr("Hard"), qsTr("Organic"), qsTr("Mosaic"), qsTr("Pack"), qsTr("Keep")]
                              : [qsTr("Pack"), qsTr("Keep")]
        // The organic entry shows the theme's "unfold" path and mosaic its "organic" path: the theme names
        // are crossed, the graphics are not.
        displayItems: hasUnwrapper ? [Style.iconUnwrapHard, Style.iconUnwrapUnfold, Style.iconUnwrapOrganic,
                                      Style.iconUnwrapPack, Style.iconUnwrapKeep]
                                   : [Style.iconUnwrapPack, Style.iconUnwrapKeep]
        onChanged: {
            uniqueValue = true
            settingsGui.setUnwrapMode(val)
        }
    }

    Dropdown {
        id: sourceUV

        notifyUVChannelList: true
        acceptsDrop: ["text/UVDrop"]
        options: [qsTr("Source"), qsTr("Source"), qsTr("Source"), qsTr("Source"),
                  qsTr("Source"), qsTr("Source"), qsTr("Source"), qsTr("Source")]
        displayItems: [qsTr("0"), qsTr("1"), qsTr("2"), qsTr("3"), qsTr("4"), qsTr("5"), qsTr("6"), qsTr("7")]
        onChanged: {
            uniqueValue = true
            settingsGui.setSourceMapChannel(val)
        }
    }

    Dropdown {
        id: targetUV

        notifyUVChannelList: true
        acceptsDrop: ["text/UVDrop"]
        options: [qsTr("Target"), qsTr("Target"), qsTr("Target"), qsTr("Target"),
                  qsTr("Target"), qsTr("Target"), qsTr("Target"), qsTr("Target")]
        displayItems: [qsTr("0"), qsTr("1"), qsTr("2"), qsTr("3"), qsTr("4"), qsTr("5"), qsTr("6"), qsTr("7")]
        onChanged: {
            uniqueValue = true
            settingsGui.setTargetMapChannel(val)
        }
    }
}
