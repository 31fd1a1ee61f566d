import QtQuick
import QtQuick.Controls
import Tarvolo 1.0

// Numeric field for a decimal option: "+" and "-" buttons, arrow keys, sideways drag and typing. The spin
// box holds integers, so it keeps the value in units of 10^-decimals. Only the user's changes are reported
// through changed(); a host shows a stored value by writing `val`.
Rectangle {
    id: spinnerRoot

    property int decimals: 2
    property real min: 0.0
    property real max: 1.0
    property real val: 0.5
    property real stepSize: 0.1
    property bool uniqueValue: true

    signal changed(real newValue)

    width: 70
    height: 34
    color: "#00000000"

    // A host write: show the value without reporting it.
    onValChanged: {
        spinner.ignoreChangeCallback = true
        spinner.value = spinner.toInner(val)
        spinner.ignoreChangeCallback = false
        uniqueValue = true
    }

    Component.onCompleted: {
        spinner.value = spinner.toInner(val)
        spinner.ignoreChangeCallback = false
    }

    // The value's font at its usual size.
    FontMetrics {
        id: usualSize

        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 12
        font.letterSpacing: 0.1
    }

    SpinBox {
        id: spinner

        property real factor: Math.pow(10, spinnerRoot.decimals)
        // Also true while the component is being created: the spin box's own clamping of its start value
        // must neither report nor overwrite `val`.
        property bool ignoreChangeCallback: true
        property int dragStart: 0
        property int dragBaseValue: 0
        property bool hasDragged: false
        property int dragPerPixel: 1

        // The inner integer of a decimal value. The spin box's values are 32-bit: a range whose scaled ends
        // lie beyond that is cut at its limits instead of wrapping around.
        function toInner(x) {
            const scaled = Math.round(x * factor)
            if (isNaN(scaled))
                return 0
            return Math.max(-2147483648, Math.min(2147483647, scaled))
        }

        function parseText(text, locale) {
            try {
                return Number.fromLocaleString(locale, text)
            } catch (error) {
                return NaN
            }
        }

        function initDrag(mouseX) {
            dragStart = Math.trunc(mouseX)
            dragBaseValue = value
            hasDragged = false
            dragPerPixel = Math.max(1, Math.trunc(stepSize / 10))
        }

        function updateFromDrag(dragPixels) {
            value = Math.max(-2147483648, Math.min(2147483647, Math.trunc(dragBaseValue + dragPixels * dragPerPixel)))
            hasDragged = true
        }

        anchors.fill: parent
        from: toInner(spinnerRoot.min)
        to: toInner(spinnerRoot.max)
        stepSize: toInner(spinnerRoot.stepSize)
        editable: true
        padding: 0
        topPadding: 0
        bottomPadding: 0
        leftPadding: 0
        rightPadding: 0

        textFromValue: function(value, locale) {
            locale.numberOptions = Locale.OmitGroupSeparator
            return Number(value / factor).toLocaleString(locale, 'f', spinnerRoot.decimals)
        }

        valueFromText: function(text, locale) {
            const number = parseText(text, locale)
            return isNaN(number) ? 0 : toInner(number)
        }

        validator: DoubleValidator {
            locale: spinner.locale.name // qmllint disable type
            bottom: Math.min(spinnerRoot.min, spinnerRoot.max)
            top: Math.max(spinnerRoot.min, spinnerRoot.max)
        }

        // A user change of the value: take it over and report it.
        onValueChanged: {
            if (ignoreChangeCallback)
                return
            spinnerRoot.val = value / factor
            spinnerRoot.changed(spinnerRoot.val)
        }

        contentItem: TextInput {
            // The text keeps to the room left of the +/- buttons; a number too long for it at the usual
            // size is set smaller, so that it stays whole instead of running under the buttons.
            readonly property real room: width - leftPadding - rightPadding
            readonly property real widthAtUsualSize: usualSize.advanceWidth(text)

            leftPadding: 2
            rightPadding: spinner.up.indicator.width + 2
            text: spinner.displayText
            color: Style.spinnerTextColor
            font.family: roboto_medium.font.family
            font.weight: roboto_medium.font.weight
            font.pixelSize: widthAtUsualSize > room ? Math.max(6, Math.floor(usualSize.font.pixelSize * room / widthAtUsualSize))
                                                    : usualSize.font.pixelSize
            font.letterSpacing: usualSize.font.letterSpacing
            horizontalAlignment: Qt.AlignHCenter
            verticalAlignment: Qt.AlignVCenter
            readOnly: !spinner.editable
            validator: spinner.validator
            selectByMouse: false

            // Enter commits and hands the keys back to the window's hotkeys: the commit follows from the
            // field's loss of the focus.
            Keys.onReturnPressed: root.forceActiveFocus()
            Keys.onEnterPressed: root.forceActiveFocus()

            // Typed text is reported as typed, neither clamped nor rounded; the commit reports the value.
            onTextEdited: {
                const number = spinner.parseText(text, spinner.locale)
                if (!isNaN(number))
                    spinnerRoot.changed(number)
            }

            MouseArea {
                property bool isDragging: false

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: containsMouse ? Qt.SizeHorCursor : Qt.ArrowCursor
                onPressed: mouse => {
                    spinner.initDrag(mouse.x)
                    isDragging = true
                }
                onPositionChanged: mouse => {
                    if (isDragging)
                        spinner.updateFromDrag(mouse.x - spinner.dragStart)
                }
                onReleased: isDragging = false
                onCanceled: isDragging = false
                onClicked: {
                    if (spinner.hasDragged)
                        return
                    // The text field: the spin box types its content item as a plain item.
                    const field = spinner.contentItem
                    field.selectAll() // qmllint disable property
                    field.forceActiveFocus()
                }
            }
        }

        up.indicator: SpinnerButton {
            x: spinner.width - 16
            y: 0
            height: spinner.height / 2 - 1
            label: "+"
            onClicked: spinner.increase()
        }

        down.indicator: SpinnerButton {
            x: spinner.width - 16
            y: spinner.height / 2
            height: spinner.height / 2
            label: "-"
            onClicked: spinner.decrease()
        }

        background: Rectangle {
            color: spinnerRoot.uniqueValue ? Style.spinnerBGColor : Style.mixedValueColor

            CustomElementBorder {
                borderWidth: 1
                borderColor: Style.spinnerBorderColor
                radius: 3
            }
        }
    }
}
