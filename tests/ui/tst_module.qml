import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"

// The module as the window will use it: C++ types registered into "Tarvolo" at start sit beside the QML
// components of its qmldir.
WindowRoot {
    id: root

    Renderer { id: renderer; anchors.fill: parent }
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: message_panel }
    PanelMock { id: dashboard }
    PanelMock { id: loaderOverlay }
    PanelMock { id: unwrapMenu }
    PanelMock { id: initLogo }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    Spinner { id: spinner }

    TestCase {
        name: "Module"

        function test_registeredTypesAndModuleComponentsTogether() {
            compare(renderer.width, root.width)
            compare(spinner.width, 70)
            verify(Qt.colorEqual(root.color, "#000000"))
            compare(Style.getThemeNames(), ["Dark", "Light"])
        }

        // The components live at qrc:/Tarvolo/ui/ and reach the art as "../assets/...".
        function test_componentsResolveAssetsBesideTheirFolder() {
            const image = createTemporaryQmlObject(
                "import QtQuick\nImage { source: \"../assets/icons/stash_light.svg\" }", root,
                "qrc:/Tarvolo/ui/AssetProbe.qml")
            compare(image.status, Image.Ready)
            verify(image.implicitWidth > 0)
        }
    }
}
