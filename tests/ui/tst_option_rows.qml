import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"

WindowRoot {
    id: root

    RendererMock { id: renderer }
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

    Column {
        id: column
        x: 20; y: 20; width: 256

        SpinnerRow { id: plainRow; name: "Padding"; description: "Space around charts"; min: 0; max: 128; val: 2; stepSize: 1 }
        SpinnerRow { id: checkRow; name: "Texel Density"; hasCheckbox: true; paddingLeft: 20 }
        SwitchOption { id: switchRow; name: "Combine"; description: "Pack objects together" }
        OptionsTitle { id: title; title: "TILES"; subtitle: "not shown" }
        Separator { id: separator }
    }

    Rectangle {
        id: verticalHost
        x: 400; y: 20; width: 100; height: 80
        Separator { id: verticalSeparator; isHorizontal: false; x: 50 }
    }

    SignalSpy { id: plainChanged; target: plainRow; signalName: "changed" }
    SignalSpy { id: checkChanged; target: checkRow; signalName: "checked" }
    SignalSpy { id: switchToggled; target: switchRow; signalName: "toggled" }

    function spinnerOf(row) { return row.children[3] }
    function checkboxOf(row) { return row.children[2] }
    function switchOf(row) { return row.children[2] }

    TestCase {
        name: "OptionRows"
        when: windowShown

        function cleanup() {
            plainChanged.clear()
            checkChanged.clear()
            switchToggled.clear()
        }

        function test_spinnerRowLayout() {
            compare([plainRow.width, plainRow.height], [256, 36])
            compare([spinnerOf(plainRow).x, spinnerOf(plainRow).width, spinnerOf(plainRow).height], [170, 70, 34])
            compare(spinnerOf(checkRow).x, 174)
            verify(!checkboxOf(plainRow).visible)
            verify(checkboxOf(checkRow).visible)
            compare([checkboxOf(checkRow).x, checkboxOf(checkRow).width], [139, 32])
        }

        function test_hiddenCheckboxTakesNoClicks() {
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"checked\" }", root)
            spy.target = plainRow
            mouseClick(plainRow, 150, 16)
            compare(spy.count, 0)
        }

        function test_checkboxReportsOnlyUserToggles() {
            checkRow.updateCheckbox(true)
            verify(checkboxOf(checkRow).checked)
            compare(checkChanged.count, 0)
            mouseClick(checkboxOf(checkRow))
            compare(checkChanged.count, 1)
            compare(checkChanged.signalArguments[0][0], false)
        }

        function test_updateValueShowsWithoutReporting() {
            plainRow.updateValue(16, false)
            compare(plainRow.getValue(), 16)
            verify(!spinnerOf(plainRow).uniqueValue, "stays marked")
            compare(plainChanged.count, 0)
            mouseClick(spinnerOf(plainRow).children[0].up.indicator, 8, 8)
            verify(spinnerOf(plainRow).uniqueValue, "a user step clears the marker")
            compare(plainChanged.signalArguments.map(a => a[0]), [17])
            plainRow.updateValue(500, true)
            compare(plainRow.getValue(), 500, "the written value, even beyond max")
            compare(spinnerOf(plainRow).children[0].contentItem.text, "128.00")
        }

        // Medium texts carry the Medium weight, not only the family (which alone renders Regular).
        function test_fontsAndWeights() {
            const name = plainRow.children[0], description = plainRow.children[1]
            compare(name.fontInfo.family, "Roboto")
            compare(name.fontInfo.weight, 500)
            compare(name.fontInfo.pixelSize, 14)
            compare(description.fontInfo.weight, 400)
            compare(description.fontInfo.pixelSize, 10)
            compare(title.children[0].fontInfo.weight, 500)
            compare(switchRow.children[0].fontInfo.weight, 500)
            verify(Qt.colorEqual(name.color, Style.textColor))
            verify(Qt.colorEqual(description.color, Style.textSubtitle))
        }

        function test_switchIsOperableWhileOff() {
            const control = switchOf(switchRow)
            compare([control.x, control.scale], [182, 0.8])
            switchRow.enabled = false
            verify(!control.checked, "follows a host write")
            compare(switchToggled.count, 0, "a host write reports nothing")
            let stateAtSignal
            switchRow.toggled.connect(() => stateAtSignal = switchRow.enabled)
            mouseClick(control)
            compare(switchToggled.count, 1)
            compare(stateAtSignal, true, "enabled holds the new state when toggled() arrives")
            verify(control.checked)
            switchRow.enabled = false
            verify(!control.checked, "the binding survives the user's flip")
        }

        function test_titleShowsOnlyItsTitle() {
            compare(title.children.length, 1)
            compare(title.children[0].text, "TILES")
            compare(title.height, title.children[0].height)
            compare([title.children[0].leftPadding, title.children[0].topPadding, title.children[0].bottomPadding], [16, 6, 4])
        }

        function test_separators() {
            compare([separator.width, separator.height], [256, 1])
            verify(Qt.colorEqual(separator.color, Style.separatorColor))
            compare([verticalSeparator.width, verticalSeparator.height, verticalSeparator.y], [1, 80, 0])
            Style.setTheme(1)
            verify(Qt.colorEqual(separator.color, "#449eaab9"))
            Style.setTheme(0)
        }
    }
}
