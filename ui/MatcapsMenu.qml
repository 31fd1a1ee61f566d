import QtQuick

// The looks menu: every look as a picture cell in a five-wide grid, with the options footer beneath. The
// window's `renderer` runs the looks; the cells mark themselves from the active list kept here, so cells
// the grid creates later (scrolled into view) show their marks as well.
Rectangle {
    id: matcapRoot
    anchors.fill: parent
    color: "#00000000"
    visible: false

    function toggleVisibility() {
        if (matcapRoot.visible) {
            anim_fadein.stop()
            anim_fadeout.start()
        } else {
            matcapArea.markActive()
            anim_fadeout.stop()
            anim_fadein.start()
        }
    }

    function update() {
        matcapArea.markActive()
    }

    // Closes on a left click outside the grid and the footer; other buttons reach the viewport beneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onClicked: matcapRoot.toggleVisibility()
        onWheel: {}
        onEntered: matcapArea.showActiveDisplayName(true)
        onPositionChanged: matcapArea.showActiveDisplayName(true)
    }

    Rectangle {
        id: matcapArea
        readonly property int numColumns: 5
        readonly property int numRows: 5
        readonly property int iconWidth: 64
        readonly property int iconHeight: 64
        // The look numbers in effect, as the core last reported them; every cell binds its mark to it.
        property var activeLooks: []

        x: 72
        anchors.verticalCenter: parent.verticalCenter
        width: numColumns * (iconWidth + 2)
        height: numRows * (iconHeight + 2)
        color: "#33000000"

        function markActive() {
            const looks = renderer.requestActiveLooks()
            const active = []
            const rows = matcapsModel
            for (let i = 0; i < looks.length; ++i) {
                const look = Number(looks[i])
                // Numbers the list holds no row for are skipped.
                if (!Number.isInteger(look) || look < 0 || !rows || look >= rows.length)
                    continue
                active.push(look)
                if (!rows[look].ignoreDisplay)
                    setActiveDisplayName(rows[look].name)
            }
            activeLooks = active
        }
        function setActiveDisplayName(name) { matcapOptions.activeLook = name }
        function setCurrentDisplayName(name) { matcapOptions.currentLook = name }
        function showActiveDisplayName(enabled) { matcapOptions.showActive = enabled }

        GridView {
            id: matcaps_grid
            objectName: "matcaps_grid"
            anchors.fill: parent
            model: matcapsModel
            delegate: MatcapIcon {}
            cellWidth: matcapArea.iconWidth + 2
            cellHeight: matcapArea.iconHeight + 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
        }

        MatcapsOptions {
            id: matcapOptions
            objectName: "matcapOptions"
        }

        PropertyAnimation {
            id: anim_fadeout
            target: matcapArea
            property: "opacity"
            to: 0
            duration: 50
            easing.type: Easing.InOutQuad
            onStopped: matcapRoot.visible = false
        }
        PropertyAnimation {
            id: anim_fadein
            target: matcapArea
            property: "opacity"
            to: 1
            duration: 200
            easing.type: Easing.InOutQuad
            onStarted: matcapRoot.visible = true
        }
    }
}
