import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The first-run slides, over the whole window until the user closes them on the last slide.
Rectangle {
    id: onboardingRoot

    anchors.fill: parent
    color: "#80000000"

    // Every button and the wheel stop here, so nothing behind the slides moves.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: dlg

        readonly property var slideData: [
            {
                images: ["Onboarding_Slide_01.png", "Onboarding_Slide_02.png", "Onboarding_Slide_03.png",
                         "Onboarding_Slide_04.png", "Onboarding_Slide_05.png"],
                titles: ["Welcome New User", "Import your 3D model", "Click the [ Pack ] button",
                         "Preview the UV map", "Congratulations!"],
                texts: ["This is a free, efficient and user-friendly app\ndesigned for UV packing, UV management and object viewing.",
                        "Click on the \"+\" icon, use drag-and-drop or press \"CTRL+O\".\nEnsure that your 3D model has UV mapping available for packing.",
                        "Adjust settings for optimal UV packing.\nFinally clock on the \"Pack\" button to start the process.",
                        "Switch between UV map and 3D object:\nPress [Space], double-click RMB or click the toggle button in the bottom right corner.",
                        "You have packed UVs and you can now export your 3D model.\nFor more information please check the documentation and Quennix homepage."]
            },
            {
                images: ["Onboarding_tarvolo_01.png", "Onboarding_tarvolo_02.png", "Onboarding_tarvolo_03.png",
                         "Onboarding_tarvolo_04.png", "Onboarding_tarvolo_05.png", "Onboarding_tarvolo_06.png"],
                titles: ["Welcome New User", "Import your 3D model", "Chose unwrapping Method", "Unwrap your Model",
                         "Preview the UVs & Export", "Congratulations!"],
                texts: ["Tarvolex is an intuitive and automated app for UV unwrapping and packing.\nIt is fast, efficient, and easy to use.",
                        "Click the \"+\" icon, drag and drop your model, or press CTRL+O to load your file.",
                        "Choose Hard Surface for architecture, Organic for curved models,\nor Mosaic for photogrammetry.",
                        "Click the \"Unwrap\" button to start the UV unwrapping process instantly.",
                        "Switch between the UV map and 3D view: Press [Space], double-click RMB,\n or use the toggle button. Export when ready.",
                        "UV unwrapping complete!\nFor more details, visit the Documentation or the Tarvolex homepage."]
            }
        ]
        property int slideSet: hasUnwrapper ? 1 : 0
        property int numSlides: slideData[slideSet].titles.length
        property int currentSlide: 0
        // Set by "close": a second press before the overlay is gone stores nothing twice.
        property bool closing: false

        function back() {
            if (currentSlide <= 0)
                return
            progressIndicator.dots[currentSlide].filled = false
            --currentSlide
        }

        function next() {
            if (currentSlide < numSlides - 1) {
                ++currentSlide
                progressIndicator.dots[currentSlide].filled = true
            } else if (!closing) {
                closing = true
                renderer.disableFirstRun()
                onboardingRoot.destroy()
            }
        }

        width: 546
        height: 568
        anchors.centerIn: parent
        radius: 8
        color: Style.panelTopColor

        Image {
            id: slideImage
            width: 546
            height: 324
            source: "../assets/ui-graphics/" + dlg.slideData[dlg.slideSet].images[dlg.currentSlide]
        }

        Rectangle {
            id: textArea
            anchors.top: slideImage.bottom
            width: parent.width
            height: 244
            color: "#00000000"

            Text {
                id: slideTitle
                anchors.top: parent.top
                anchors.topMargin: 28
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: dlg.slideData[dlg.slideSet].titles[dlg.currentSlide]
                font.family: roboto_medium.font.family
                font.weight: roboto_medium.font.weight
                font.pixelSize: 24
                color: Style.textColor
            }

            Text {
                id: slideText
                anchors.top: slideTitle.bottom
                anchors.topMargin: 12
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: dlg.slideData[dlg.slideSet].texts[dlg.currentSlide]
                font.family: roboto_medium.font.family
                font.weight: roboto_medium.font.weight
                font.pixelSize: 14
                lineHeight: 1.3
                lineHeightMode: Text.ProportionalHeight
                color: Style.textColor
            }

            RowLayout {
                id: buttonArea
                height: 30
                spacing: 32
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: progressIndicator.top

                Button {
                    id: backButton
                    Layout.preferredWidth: 160
                    Layout.preferredHeight: 42
                    text: qsTr("back")
                    font.family: roboto_medium.font.family
                    font.weight: roboto_medium.font.weight
                    font.pixelSize: 14
                    flat: true
                    Material.background: Style.accentColor
                    Material.foreground: Style.buttonTextColor
                    enabled: dlg.currentSlide !== 0
                    // The slides take no keys: a focused button would hold them, and lose them when the
                    // slides are gone, instead of the window's hotkeys.
                    focusPolicy: Qt.NoFocus
                    onClicked: dlg.back()
                }

                Button {
                    id: nextButton
                    Layout.preferredWidth: 160
                    Layout.preferredHeight: 42
                    text: dlg.currentSlide === dlg.numSlides - 1 ? qsTr("close") : qsTr("next")
                    font.family: roboto_medium.font.family
                    font.weight: roboto_medium.font.weight
                    font.pixelSize: 14
                    flat: true
                    Material.background: Style.accentColor
                    Material.foreground: Style.buttonTextColor
                    focusPolicy: Qt.NoFocus
                    onClicked: dlg.next()
                }
            }

            RowLayout {
                id: progressIndicator

                property var dots: []

                height: 56
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom

                Component.onCompleted: {
                    const component = Qt.createComponent("OnboardingProgress.qml")
                    const made = []
                    for (let i = 0; i < dlg.numSlides; ++i)
                        made.push(component.createObject(progressIndicator))
                    dots = made
                    dots[0].filled = true
                }
            }
        }
    }
}
