import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// The "Stash": a full-window overlay with one tile per loaded scene. The tiles are made from `scenesModel`
// each time it opens and destroyed once it has faded out.
Rectangle {
    id: dashboardRoot

    property var sceneElements: []
    // The tiles lie below the Close button, so that it covers none of their controls.
    readonly property real tilesTop: closeStashButton.y + closeStashButton.height + 8

    anchors.fill: parent
    color: Style.dimmColor
    visible: false
    opacity: 0

    function display() {
        if (!renderer.isSceneActive())
            return
        // Opened again while fading out: the fade-out must not hide the new tiles when it ends.
        fadeOutAnimation.stop()
        // Thumbnails drawn before a theme switch come anew a frame later (reloadThumbnails).
        renderer.remakeStaleThumbnails()
        createElements()
        positionElements()
        updateFlickerContainer()
        elementContainer.enabled = true
        visible = true
        fadeInAnimation.start()
    }

    function hide() {
        if (fadeOutAnimation.running)
            return
        // A tile clicked while fading out could name a scene just unloaded.
        elementContainer.enabled = false
        fadeInAnimation.stop()
        fadeOutAnimation.start()
    }

    function toggle() {
        if (visible)
            hide()
        else
            display()
    }

    function createElements() {
        destroyElements()
        const component = Qt.createComponent("DashboardElement.qml")
        const made = []
        for (let i = 0; i < scenesModel.length; ++i) {
            const scene = scenesModel[i]
            made.push(component.createObject(elementContainer,
                                             { uuid: scene.uuid, name: scene.name, active: scene.active }))
        }
        sceneElements = made
    }

    function reloadThumbnails() {
        for (const element of sceneElements)
            element.reloadThumbnail()
    }

    function destroyElements() {
        for (const element of sceneElements)
            element.destroy()
        sceneElements = []
    }

    function positionElements() {
        const n = sceneElements.length
        if (n < 1)
            return
        const containerWidth = elementContainer.width
        const w = sceneElements[0].width
        const h = sceneElements[0].height
        const perRow = Math.max(1, Math.floor(containerWidth / w))
        const fullRows = Math.floor(n / perRow)
        const rest = n - perRow * fullRows
        for (let i = 0; i < n; ++i) {
            const row = Math.floor(i / perRow)
            const column = i - row * perRow
            const rowWidth = (i >= perRow * fullRows ? rest : perRow) * w
            sceneElements[i].x = (containerWidth - rowWidth) / 2 + column * w
            sceneElements[i].y = row * h
        }
        elementContainer.height = h * (fullRows + (rest > 0 ? 1 : 0))
    }

    function updateFlickerContainer() {
        // Read from the window's height: the flickable's own may not follow it yet.
        if (height - tilesTop > elementContainer.height) {
            // Centred in the window where the Close button leaves room for that, else right below it.
            const centredTop = (height - elementContainer.height) / 2
            flicker.contentY = Math.min(0, tilesTop - centredTop)
            flicker.interactive = false
        } else {
            flicker.interactive = true
            // A centring offset left from a taller window would leave a gap and the last row out of reach.
            if (flicker.contentY < 0)
                flicker.contentY = 0
        }
    }

    onWidthChanged: {
        if (visible) {
            positionElements()
            updateFlickerContainer()
        }
    }
    onHeightChanged: {
        if (visible)
            updateFlickerContainer()
    }

    // Every button and the wheel stop here; a click outside the tiles closes the dashboard.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
        onClicked: dashboard.hide()
    }

    Flickable {
        id: flicker
        y: dashboardRoot.tilesTop
        width: dashboardRoot.width
        height: dashboardRoot.height - dashboardRoot.tilesTop
        // Scrolled tiles end at the band of the Close button instead of passing under it.
        clip: true
        contentHeight: elementContainer.height

        MouseArea {
            width: flicker.width
            height: elementContainer.height
            propagateComposedEvents: true
            onClicked: mouse => mouse.accepted = false
        }

        Rectangle {
            id: elementContainer
            x: 0
            y: 0
            width: dashboardRoot.width
            color: "#00000000"
        }
    }

    Button {
        id: closeStashButton
        width: 92
        height: 40
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 24
        anchors.rightMargin: 48
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
        leftPadding: 12
        spacing: -1
        Material.theme: Style.materialBase
        Material.elevation: 16
        Material.background: Style.accentColor
        Material.foreground: Style.buttonTextColor
        display: AbstractButton.TextBesideIcon
        text: qsTr("Close")
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 12
        font.capitalization: Font.MixedCase
        icon.source: "../assets/icons/close24_bold_light.svg"
        icon.width: 24
        icon.height: 24
        ToolTip.visible: hovered
        ToolTip.delay: 1000
        ToolTip.timeout: 5000
        ToolTip.text: qsTr("Return to Workbench")
        onClicked: dashboard.hide()
    }

    NumberAnimation {
        id: fadeInAnimation
        target: dashboardRoot
        property: "opacity"
        from: 0
        to: 1
        duration: 250
        easing.type: Easing.OutQuad
    }

    NumberAnimation {
        id: fadeOutAnimation
        target: dashboardRoot
        property: "opacity"
        from: 1
        to: 0
        duration: 250
        easing.type: Easing.InOutQuad
        onFinished: {
            dashboardRoot.visible = false
            dashboardRoot.destroyElements()
        }
    }
}
