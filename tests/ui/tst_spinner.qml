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

    Component {
        id: spinnerComponent
        Spinner { x: 40; y: 40 }
    }

    Component {
        id: spyComponent
        SignalSpy { signalName: "changed" }
    }

    function spinBox(spinner) { return spinner.children[0] }
    function textField(spinner) { return spinBox(spinner).contentItem }
    function upButton(spinner) { return spinBox(spinner).up.indicator }
    function downButton(spinner) { return spinBox(spinner).down.indicator }

    // Source-over of a colour onto an opaque one, in 8-bit components.
    function over(top, bottom) {
        const t = Qt.color(top), b = Qt.color(bottom)
        return [t.r * t.a + b.r * (1 - t.a), t.g * t.a + b.g * (1 - t.a), t.b * t.a + b.b * (1 - t.a)].map(c => Math.round(c * 255))
    }
    function rgb(colour) {
        return [colour.r, colour.g, colour.b].map(c => Math.round(c * 255))
    }

    TestCase {
        id: testCase
        name: "Spinner"
        when: windowShown

        property var spinner
        property var spy

        function make(properties) {
            spinner = createTemporaryObject(spinnerComponent, root, properties)
            verify(spinner)
            spy = createTemporaryObject(spyComponent, testCase, { target: spinner })
            waitForRendering(spinner)
            return spinner
        }
        function reported() {
            return spy.signalArguments.map(args => args[0])
        }

        function cleanup() {
            Style.setTheme(0)
            root.forceActiveFocus()
        }

        function test_geometry() {
            make({})
            compare([spinner.width, spinner.height], [70, 34])
            const up = upButton(spinner), down = downButton(spinner)
            compare([up.x, up.y, up.width, up.height, up.z], [54, 0, 16, 16, 1])
            compare([down.x, down.y, down.width, down.height, down.z], [54, 17, 16, 17, 1])
            compare(up.children[0].text, "+")
            compare(down.children[0].text, "-")
        }

        function test_textByDecimalsAndLocale_data() {
            return [{ tag: "2 decimals", props: { decimals: 2, min: 0, max: 10, val: 2 }, text: "2.00" },
                    { tag: "0 decimals", props: { decimals: 0, min: 1, max: 32768, val: 1024, stepSize: 128 }, text: "1024" },
                    { tag: "no group separator", props: { decimals: 0, min: 1, max: 32768, val: 32768, stepSize: 128 }, text: "32768" },
                    { tag: "2 decimals, large", props: { decimals: 2, min: 0, max: 40000, val: 32768 }, text: "32768.00" },
                    { tag: "decimal comma", props: { decimals: 2, val: 0.15 }, locale: "de_DE", text: "0,15" },
                    { tag: "decimal comma, large", props: { decimals: 2, max: 40000, val: 32768 }, locale: "de_DE", text: "32768,00" }]
        }

        function test_textByDecimalsAndLocale(data) {
            make(data.props)
            if (data.locale)
                spinBox(spinner).locale = Qt.locale(data.locale)
            compare(spinBox(spinner).factor, Math.pow(10, data.props.decimals))
            compare(textField(spinner).text, data.text)
            compare(spy.count, 0, "creation reports nothing")
        }

        function test_buttonsStepAndStopAtBounds() {
            make({ min: 0, max: 1, val: 0.95, stepSize: 0.1 })
            mouseMove(upButton(spinner), 8, 8)
            mouseClick(upButton(spinner), 8, 8)
            compare(spinner.val, 1)
            compare(reported(), [1], "clamped to max")
            verify(!upButton(spinner).enabled, "the spin box disables + at max")
            const image = grabImage(spinner)
            compare(rgb(image.pixel(56, 2)), rgb(Style.spinnerBorderColor), "no hover colour on a disabled button")
            mouseClick(upButton(spinner), 8, 8)
            compare(spy.count, 1, "+ at max reports nothing")
            mouseMove(downButton(spinner), 8, 8)
            compare(rgb(grabImage(spinner).pixel(56, 32)), rgb(Style.highlightSwitch), "hover colour")
            mouseClick(downButton(spinner), 8, 8)
            mouseClick(downButton(spinner), 8, 8)
            fuzzyCompare(spinner.val, 0.8, 1e-9)
            compare(spy.count, 3)
            compare(textField(spinner).text, "0.80")
            spinner.val = 0.05
            mouseClick(downButton(spinner), 8, 8)
            compare(spinner.val, 0)
            verify(!downButton(spinner).enabled, "- disabled at min")
        }

        // Drag rate: the larger of 1 and a tenth of the scaled step, per pixel from the press point.
        function test_dragRates_data() {
            return [{ tag: "step 128, 0 decimals", props: { decimals: 0, min: 1, max: 32768, val: 1024, stepSize: 128 },
                      moves: [[40, 1144], [25, 964]] },
                    { tag: "step 0.1, 2 decimals", props: { decimals: 2, min: 0, max: 1, val: 0.5, stepSize: 0.1 },
                      moves: [[40, 0.6], [20, 0.4]] },
                    { tag: "step 10, 2 decimals", props: { decimals: 2, min: 0, max: 1000, val: 100, stepSize: 10 },
                      moves: [[33, 103], [0, 70]] },
                    { tag: "clamped", props: { decimals: 2, min: 0, max: 1, val: 0.5, stepSize: 0.1 },
                      moves: [[49, 0.69], [-200, 0]] }]
        }

        function test_dragRates(data) {
            make(data.props)
            const field = textField(spinner)
            mousePress(field, 30, 17)
            for (const [x, expected] of data.moves) {
                mouseMove(field, x, 17)
                fuzzyCompare(spinner.val, expected, 1e-9)
            }
            mouseRelease(field, data.moves[data.moves.length - 1][0], 17)
            compare(reported().length, data.moves.length)
            fuzzyCompare(reported()[data.moves.length - 1], data.moves[data.moves.length - 1][1], 1e-9)
            verify(!field.activeFocus, "a drag neither selects nor focuses")
        }

        function test_oneMovedPixelIsADrag() {
            make({ val: 0.5 })
            const field = textField(spinner)
            mousePress(field, 30, 17)
            mouseMove(field, 31, 17)
            mouseRelease(field, 31, 17)
            compare(field.selectedText, "")
            verify(!field.activeFocus)
            compare(reported().length, 1)
        }

        function test_clickSelectsAllAndKeysStep() {
            make({ val: 0.5 })
            const field = textField(spinner)
            mouseClick(field, 30, 17)
            compare(field.selectedText, "0.50")
            verify(field.activeFocus)
            keyClick(Qt.Key_Up)
            fuzzyCompare(spinner.val, 0.6, 1e-9)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            fuzzyCompare(spinner.val, 0.4, 1e-9)
            compare(spy.count, 3)
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        function test_typedTextReportsAsTypedAndCommitClamps() {
            make({ decimals: 2, min: 0, max: 128, val: 1, stepSize: 1 })
            const field = textField(spinner)
            mouseClick(field, 30, 17)
            typeText("500")
            compare(reported(), [5, 50, 500], "each keystroke, unclamped")
            compare(spinner.val, 1, "typing does not change the value")
            keyClick(Qt.Key_Return)
            compare(spinner.val, 128)
            compare(field.text, "128.00")
            compare(reported(), [5, 50, 500, 128])
            mouseClick(field, 30, 17)
            typeText("500")
            keyClick(Qt.Key_Enter)
            compare(reported().slice(4), [5, 50, 500], "committing the value it has emits nothing")
            compare(field.text, "128.00", "the field shows the value again")
        }

        function test_typedDecimalsRoundOnCommit() {
            make({ decimals: 2, min: 0, max: 1, val: 0.5 })
            const field = textField(spinner)
            mouseClick(field, 30, 17)
            typeText("0.29")
            fuzzyCompare(reported()[reported().length - 1], 0.29, 1e-12)
            compare(reported().length, 4, "'0', '0.', '0.2' and '0.29' each parse")
            keyClick(Qt.Key_Return)
            compare(field.text, "0.29")
            fuzzyCompare(spinner.val, 0.29, 1e-12)
            spy.clear()
            mouseClick(field, 30, 17)
            typeText("0.123")
            keyClick(Qt.Key_Return)
            fuzzyCompare(spinner.val, 0.12, 1e-12)
            compare(field.text, "0.12")
        }

        function test_emptyTextCommitsAsZero_data() {
            return [{ tag: "min 0", min: 0, val: 0.5, expected: 0, reports: 1 },
                    { tag: "min above 0", min: 0.25, val: 0.5, expected: 0.25, reports: 1 },
                    { tag: "already at 0", min: 0, val: 0, expected: 0, reports: 0 }]
        }

        function test_emptyTextCommitsAsZero(data) {
            make({ min: data.min, max: 1, val: data.val })
            mouseClick(textField(spinner), 30, 17)
            keyClick(Qt.Key_Delete)
            compare(textField(spinner).text, "")
            compare(spy.count, 0, "an empty text reports nothing")
            keyClick(Qt.Key_Return)
            compare(spinner.val, data.expected)
            compare(spy.count, data.reports)
        }

        function test_validatorRefusesWhatCannotBeANumber() {
            make({ min: 0, max: 1, val: 0.5 })
            const field = textField(spinner)
            mouseClick(field, 30, 17)
            typeText("x-0")
            compare(field.text, "0", "letters and a minus with a bottom of 0 are refused")
            compare(reported(), [0])
        }

        function test_commitOnFocusLoss() {
            make({ min: 0, max: 1, val: 0.5 })
            mouseClick(textField(spinner), 30, 17)
            typeText("0.7")
            root.forceActiveFocus()
            fuzzyCompare(spinner.val, 0.7, 1e-12)
            compare(textField(spinner).text, "0.70")
        }

        function test_hostWritesReportNothing() {
            make({ min: 0, max: 1, val: 0.5 })
            spinner.val = 0.25
            compare(textField(spinner).text, "0.25")
            spinner.val = 7
            compare(textField(spinner).text, "1.00", "shows the nearer bound")
            compare(spinner.val, 7, "keeps the written value")
            compare(spy.count, 0)
        }

        function test_mixedValueMarker() {
            make({ min: 0, max: 1, val: 0.5 })
            spinner.uniqueValue = false
            spinner.val = 0.5
            verify(!spinner.uniqueValue, "writing the value it holds keeps the marker")
            spinner.val = 0.3
            verify(spinner.uniqueValue, "a new value clears it")
            spinner.val = 0.4
            spinner.uniqueValue = false
            verify(!spinner.uniqueValue, "value first, then the marker: stays mixed")
            spinner.uniqueValue = false
            spinner.val = 0.6
            verify(spinner.uniqueValue, "marker first, then a new value: unique")
            spinner.uniqueValue = false
            mouseClick(upButton(spinner), 8, 8)
            verify(spinner.uniqueValue, "a user step clears it")
            compare(spy.count, 1)
        }

        // The translucent mixed colour shows the frame colour through it (dark theme); light is opaque.
        function test_mixedValueFace_data() {
            return [{ tag: "dark", theme: 0 }, { tag: "light", theme: 1 }]
        }

        function test_mixedValueFace(data) {
            Style.setTheme(data.theme)
            make({ min: 0, max: 1, val: 0.5 })
            compare(rgb(grabImage(spinner).pixel(5, 5)), rgb(Style.spinnerBGColor))
            spinner.uniqueValue = false
            waitForRendering(spinner)
            const pixel = rgb(grabImage(spinner).pixel(5, 5))
            const expected = over(Style.mixedValueColor, Style.spinnerBorderColor)
            for (let i = 0; i < 3; ++i)
                verify(Math.abs(pixel[i] - expected[i]) <= 1, pixel + " expected " + expected)
        }

        // The largest value of each placer's field shows whole between the field's left edge and the
        // buttons, in a size that can still be read: with the buttons hidden, nothing of it lies where they are.
        function test_largestValuesStayWholeLeftOfTheButtons_data() {
            return [{ tag: "padding", props: { decimals: 2, min: 0, max: 128, val: 128 } },
                    { tag: "size", props: { decimals: 0, min: 1, max: 32768, val: 32768, stepSize: 128 } },
                    { tag: "texel density 1000", props: { decimals: 2, min: 0, max: 65536, val: 1000 }, size: 12 },
                    { tag: "texel density", props: { decimals: 2, min: 0, max: 65536, val: 65536 } },
                    { tag: "unit scale", props: { decimals: 2, min: 0.01, max: 21474836.47, val: 21474836.47 } }]
        }

        function test_largestValuesStayWholeLeftOfTheButtons(data) {
            make(data.props)
            const field = textField(spinner)
            const buttonsLeft = upButton(spinner).x
            const textLeft = field.leftPadding + (field.width - field.leftPadding - field.rightPadding - field.contentWidth) / 2
            verify(textLeft >= 1, "starts inside the field: " + textLeft)
            verify(textLeft + field.contentWidth <= buttonsLeft - 1,
                   "ends before the buttons: " + (textLeft + field.contentWidth) + " of " + buttonsLeft)
            verify(field.font.pixelSize >= 8, "readable: " + field.font.pixelSize + " px")
            if (data.size)
                compare(field.font.pixelSize, data.size, "a number that fits keeps the usual size")

            upButton(spinner).visible = false
            downButton(spinner).visible = false
            waitForRendering(spinner)
            const image = grabImage(spinner)
            const background = rgb(Style.spinnerBGColor)
            const inked = (x0, x1) => {
                let count = 0
                for (let y = 3; y < spinner.height - 3; ++y)
                    for (let x = x0; x < x1; ++x)
                        count += rgb(image.pixel(x, y)).some((c, i) => Math.abs(c - background[i]) > 40) ? 1 : 0
                return count
            }
            compare(inked(buttonsLeft, spinner.width - 2), 0, "no ink where the buttons lie")
            verify(inked(2, buttonsLeft) > 30, "the number is drawn")
        }

        // Return commits the typed value and hands the keys back to the window.
        function test_returnHandsTheKeysBackToTheWindow() {
            make({ min: 0, max: 10, val: 1 })
            const field = textField(spinner)
            mouseClick(field, 30, 17)
            verify(field.activeFocus)
            typeText("3")
            keyClick(Qt.Key_Return)
            compare(spinner.val, 3)
            verify(root.activeFocus, "the window's root holds the keys")
            mouseClick(field, 30, 17)
            typeText("4")
            keyClick(Qt.Key_Enter)
            compare(spinner.val, 4)
            verify(root.activeFocus, "also after Enter")
        }

        // The spin box holds 32-bit integers: a range past them is cut there, never wrapped around.
        function test_rangeBeyond32BitsIsClampedNotWrapped() {
            make({ decimals: 2, min: 0, max: 99999999, val: 1, stepSize: 1 })
            compare(spinBox(spinner).to, 2147483647)
            spinner.val = 99999999
            compare(textField(spinner).text, "21474836.47")
            compare(spinBox(spinner).value, 2147483647)
            mouseClick(upButton(spinner), 8, 8)
            compare(spy.count, 0)
            mouseClick(downButton(spinner), 8, 8)
            fuzzyCompare(spinner.val, 21474835.47, 1e-6)
            mouseClick(textField(spinner), 30, 17)
            typeText("99999999")
            keyClick(Qt.Key_Return)
            fuzzyCompare(spinner.val, 21474836.47, 1e-6)
            compare(textField(spinner).text, "21474836.47")
            const field = textField(spinner)
            mousePress(field, 30, 17)
            mouseMove(field, 60, 17)
            mouseRelease(field, 60, 17)
            compare(spinBox(spinner).value, 2147483647, "a drag past the top stays there")

            const negative = make({ decimals: 2, min: -99999999, max: 0, val: -1 })
            compare(spinBox(negative).from, -2147483648)
            negative.val = -1e12
            compare(textField(negative).text, "-21474836.48")
        }
    }
}
