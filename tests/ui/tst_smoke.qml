import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"

// Every component of the module is created inside the window's names, in both themes, without a single
// QML warning.
WindowRoot {
    id: root

    CoreRendererMock { id: renderer }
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

    Item { id: host; width: 300; height: 300 }
    // The view toggle that the unit button places itself beside.
    Item { id: viewmodeInterface; x: 500; y: 560; width: 53; height: 28 }

    TestCase {
        name: "Smoke"
        when: windowShown

        // The thumbnail a dashboard tile shows, as the viewport serves it after a load.
        function initTestCase() {
            generatedImages.setImage("scene/icon", "#808080", 4, 4)
        }

        function test_createEveryComponent_data() {
            return [
                { tag: "Theme" }, { tag: "ThemeDark" }, { tag: "ThemeLight" },
                { tag: "CustomElementBorder" }, { tag: "Dimmer" }, { tag: "Hint", properties: { label: "Hint" } },
                { tag: "PanelGradient" }, { tag: "ProgressBar" }, { tag: "Spinner" }, { tag: "SpinnerButton", properties: { label: "+" } },
                { tag: "SpinnerRow" }, { tag: "SwitchOption" }, { tag: "OptionsTitle" }, { tag: "Separator" },
                { tag: "Dropdown", properties: { options: ["Pack", "Keep"], hasIcons: true,
                                                 displayItems: [Style.iconUnwrapPack, Style.iconUnwrapKeep] } },
                { tag: "DropdownElement", properties: { hasIcon: true, optDisplay: Style.iconPackQuality } },
                { tag: "DropdownChildElement" },
                { tag: "GridControl", properties: { width: 170, height: 170 } }, { tag: "GridControlItem" },
                // Overlays.
                { tag: "QuitDialog" }, { tag: "Dashboard" }, { tag: "OnboardingProgress" }, { tag: "Onboarding" },
                { tag: "DashboardElement", properties: { uuid: "scene", name: "/models/a.obj", active: true } },
                { tag: "MatcapsMenu" }, { tag: "MatcapsOptions" }, { tag: "MatcapsOptionsTitle" },
                { tag: "MatcapsTileButton" }, { tag: "MatcapsOrientationDial" },
                { tag: "ProgramOptions" }, { tag: "ProgramOptionsAbout" }, { tag: "OptionsTabButton" },
                { tag: "HotkeyArea" }, { tag: "OptionsComboBox" },
                { tag: "HotkeySelector", properties: { name: "Undo", target: "hkUndo", currentHotkey: 0x0400005a } },
                { tag: "UVChannelList" }, { tag: "UVDropZone" }, { tag: "ObjectOutliner" },
                { tag: "UVIcon", properties: { channel: 2, active: false, name: "Channel 2", nameMismatch: false,
                                               nameEditable: false } },
                { tag: "OptionsAreaShared" }, { tag: "OptionsAreaTiles" }, { tag: "OptionsAreaPack" },
                { tag: "MessagePanel" }, { tag: "MessagePanelElement", properties: { severity: 3, message: "Warning" } },
                { tag: "InitLogo" }, { tag: "Dropzone" }, { tag: "LoaderOverlay", properties: { running: true } },
                { tag: "OptionsAreaUnwrap" },
                { tag: "PanelShadow", properties: { width: 64, height: 360, radius: 4 } },
                { tag: "Sidebar" }, { tag: "SidebarIcon", properties: { label: "Import", optionID: 1, isFirst: true } },
                // Placed against the window's other controls, so made in the window.
                { tag: "ViewmodeInterface", inWindow: true }, { tag: "UnitScaleInterface", inWindow: true },
            ]
        }

        function test_createEveryComponent(data) {
            failOnWarning(/.?/)
            for (const theme of [0, 1]) {
                Style.setTheme(theme)
                const component = Qt.createComponent("qrc:/Tarvolo/ui/" + data.tag + ".qml")
                compare(component.status, Component.Ready, component.errorString())
                const made = createTemporaryObject(component, data.inWindow ? root : host, data.properties || {})
                verify(made, data.tag)
                if (made.visible !== undefined)
                    made.visible = true
                wait(0)
            }
            Style.setTheme(0)
        }
    }
}
