import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The about page: the edition's logo, the version line and the about text (from Markdown, links in the
// theme's link colour open in the system's browser), with buttons to the product site and the documentation.
Rectangle {
    id: aboutTab
    color: "#00000000"

    function init() {}
    function deinit() {}

    Flickable {
        id: flickableArea
        objectName: "flickableArea"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.bottom: buttonArea.top
        anchors.bottomMargin: 32
        anchors.left: parent.left
        anchors.leftMargin: 114
        anchors.right: parent.right
        anchors.rightMargin: 64
        contentWidth: width - scrollBar.width
        contentHeight: areaContents.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            width: 8
            policy: ScrollBar.AlwaysOn
        }

        Rectangle {
            id: areaContents
            color: "transparent"
            width: flickableArea.contentWidth
            height: endMarker.y

            Image {
                id: headerImgRegion
                y: 20
                anchors.horizontalCenter: parent.horizontalCenter
                source: hasUnwrapper ? Style.logoTarvolex : Style.logoQuennix
            }
            Text {
                id: versionRegion
                objectName: "versionRegion"
                width: parent.width
                anchors.top: headerImgRegion.bottom
                anchors.topMargin: 6
                color: Style.textColor
                font.family: roboto_regular.name
                font.pixelSize: 9
                horizontalAlignment: Text.AlignHCenter
                text: renderer.getVersionString()
            }
            Text {
                id: textRegion
                objectName: "textRegion"
                width: parent.width
                anchors.top: versionRegion.bottom
                anchors.topMargin: 20
                color: Style.textColor
                font.family: roboto_regular.name
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                // Rich text made from the Markdown file: only there can the links take the theme's colour.
                textFormat: Text.RichText
                text: renderer.markdownAsRichText(renderer.getAboutString(), Style.linkColor)
                onLinkActivated: link => Qt.openUrlExternally(link)
            }
            Rectangle {
                id: endMarker
                color: "transparent"
                anchors.top: textRegion.bottom
                anchors.topMargin: 20
            }
        }
    }

    RowLayout {
        id: buttonArea
        spacing: 32
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 18

        Button {
            objectName: "homepageButton"
            text: qsTr("Homepage")
            flat: true
            Layout.preferredWidth: 160
            font.family: roboto_medium.name
            font.pixelSize: 14
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: hasUnwrapper ? qsTr("Visit the official Tarvolex Homepage")
                                       : qsTr("Visit the official Quennix Homepage")
            onClicked: Qt.openUrlExternally(hasUnwrapper ? AppLinks.unwrapperSite : AppLinks.packerSite)
        }
        Button {
            objectName: "documentationButton"
            text: qsTr("Documentation")
            flat: true
            Layout.preferredWidth: 160
            font.family: roboto_medium.name
            font.pixelSize: 14
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Documentation & Help")
            onClicked: Qt.openUrlExternally(AppLinks.documentationSite)
        }
    }
}
