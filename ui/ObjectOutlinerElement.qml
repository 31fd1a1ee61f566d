import QtQuick
import Tarvolo 1.0

// One row of the outliner: an object with its group toggle, eye, name and channels. Clicks select (Ctrl,
// Shift), hide and collapse; a vertical drag reorders or groups the selected rows. The core rebuilds every
// row after each change it makes, so handlers hold on to what they use before calling it.
Item {
    id: outlinerElement

    enum Area { None, Top, Center, Bottom }
    enum GroupStatus { Ungrouped, Parent, Member, Last }

    component InsertLineGradient: Gradient {
        GradientStop { position: 0.0; color: "#00000000" }
        GradientStop { position: 0.5; color: Style.highlight1 }
        GradientStop { position: 1.0; color: "#00000000" }
    }

    property int displayIndex: -1
    property int objId: -1
    property string objName: ""
    property string objSource: "?"
    property string objTarget: "?"
    property bool objSelected: false
    property bool objHidden: false
    property int objGroupId: -1
    property bool objGroupFilter: false

    property bool isHover: false
    property string iconVisible: Style.iconVisibleOn
    property string iconHidden: Style.iconVisibleOff
    property string iconCollapsed: Style.iconGroupExpanded
    property string iconExpanded: Style.iconGroupCollapsed

    property bool vizTop: false
    property bool vizBottom: false
    property bool vizGroup: false
    property bool vizGroupBad: false
    property int scrollEdgeSize: 10
    property int scrollDirection: {
        if (!dragArea.drag.active)
            return 0
        const y = elementContainer.mapFromItem(dragArea, 0, dragArea.mouseY).y
        if (y < scrollEdgeSize)
            return -1
        if (y > elementContainer.height - scrollEdgeSize && elementContainer.contentHeight > elementContainer.height)
            return 1
        return 0
    }

    // A row's dragged mouse area says whether it has just entered another row (false for any other source).
    function justEnteredBy(source) {
        return source ? source.justEntered === true : false
    }

    function zoneAt(y) {
        const edge = (dragArea.elementHeight - dragArea.groupAreaHeight) / 2
        if (y < edge)
            return ObjectOutlinerElement.Area.Top
        if (y < dragArea.elementHeight - edge)
            return ObjectOutlinerElement.Area.Center
        return ObjectOutlinerElement.Area.Bottom
    }

    // The next row of the full list (shown or filtered out), or -1 and -1 at the end.
    function successor() {
        const objects = objectsModel
        const next = displayIndex + 1
        return next < objects.length ? { id: objects[next].id, groupId: objects[next].groupId }
                                     : { id: -1, groupId: -1 }
    }

    function dragStatus(row) {
        if (row.objGroupId === -1)
            return ObjectOutlinerElement.GroupStatus.Ungrouped
        return row.objGroupId === row.objId ? ObjectOutlinerElement.GroupStatus.Parent
                                            : ObjectOutlinerElement.GroupStatus.Member
    }

    function dropStatus() {
        const status = dragStatus(outlinerElement)
        if (status !== ObjectOutlinerElement.GroupStatus.Member)
            return status
        return successor().groupId !== objGroupId ? ObjectOutlinerElement.GroupStatus.Last : status
    }

    function updateVisualization(area, dragged) {
        dataContainer.hideAllMarkers()
        if (area === ObjectOutlinerElement.Area.None)
            return
        const from = dragStatus(dragged)
        const to = dropStatus()
        const targetGrouped = to !== ObjectOutlinerElement.GroupStatus.Ungrouped
        if (!targetGrouped)
            updateVisualizationElementDefault(area, from === ObjectOutlinerElement.GroupStatus.Parent)
        else if (from === ObjectOutlinerElement.GroupStatus.Member && dragged.objGroupId === objGroupId)
            updateVisualizationElementDefault(area, true)
        else
            updateVisualizationDropGroup(area, to, from === ObjectOutlinerElement.GroupStatus.Parent)
    }

    function updateVisualizationElementDefault(area, refused) {
        if (area === ObjectOutlinerElement.Area.Top) {
            vizTop = true
        } else if (area === ObjectOutlinerElement.Area.Center) {
            vizGroup = true
            vizGroupBad = refused
        } else if (area === ObjectOutlinerElement.Area.Bottom) {
            vizBottom = true
        }
    }

    function updateVisualizationDropGroup(area, status, refused) {
        if (status === ObjectOutlinerElement.GroupStatus.Parent && area === ObjectOutlinerElement.Area.Top) {
            vizTop = true
        } else if (status === ObjectOutlinerElement.GroupStatus.Last && area === ObjectOutlinerElement.Area.Bottom) {
            vizBottom = true
        } else {
            for (let i = 0; i < elementContainer.count; ++i) {
                const row = elementContainer.itemAtIndex(i)
                if (row && row.objGroupId === objGroupId) {
                    row.vizGroup = true
                    row.vizGroupBad = refused
                }
            }
        }
    }

    // The list's width: the content item's own width follows its rows.
    width: elementContainer.width
    height: content.height

    // Beside the dragged mouse area, not inside it: a drag never reaches drop areas inside its own
    // source item, and a row takes the drop of its own drag too.
    DropArea {
        anchors.fill: parent
        keys: ["OutlinerDrop"]
        onEntered: drag => {
            drag.source.justEntered = true
            outlinerElement.updateVisualization(drag.y < dragArea.elementHeight / 2
                                                ? ObjectOutlinerElement.Area.Top
                                                : ObjectOutlinerElement.Area.Bottom, drag.source.parent)
        }
        onPositionChanged: drag => {
            drag.source.justEntered = false
            outlinerElement.updateVisualization(outlinerElement.zoneAt(drag.y), drag.source.parent)
        }
        onExited: {
            if (!outlinerElement.justEnteredBy(drag.source))
                dataContainer.hideAllMarkers()
        }
        onDropped: drop => {
            // Everything the drop needs, fixed before the first core call destroys this row.
            const list = dataContainer
            const sources = list.dropSources(drop.source.parent.objId)
            const target = { id: outlinerElement.objId, groupId: outlinerElement.objGroupId }
            const next = outlinerElement.successor()
            const zone = outlinerElement.zoneAt(drop.y)
            list.hideAllMarkers()
            list.performDrops(sources, target, next, zone)
        }
    }

    MouseArea {
        id: dragArea
        objectName: "rowArea"

        property bool justEntered: false
        readonly property int elementHeight: 30
        readonly property int groupAreaHeight: 16

        function deselectAll() {
            dataContainer.deselectShown()
        }

        anchors.fill: parent
        hoverEnabled: true
        drag.target: content
        drag.axis: Drag.YAxis
        drag.threshold: 0
        drag.minimumY: elementContainer.originY - outlinerElement.y - outlinerElement.height / 2
        drag.maximumY: outlinerElement.parent
                       ? elementContainer.originY - outlinerElement.y + outlinerElement.parent.height
                         - (outlinerElement.height / 2 + 1)
                       : 0

        onEntered: outlinerElement.isHover = true
        onExited: outlinerElement.isHover = false
        onClicked: mouse => {
            // A Shift click republishes the list and so ends this row: keep the core at hand.
            const core = renderer
            if (mouse.modifiers & Qt.ShiftModifier) {
                dataContainer.shiftSelection(outlinerElement.objId)
            } else {
                if (mouse.modifiers & Qt.ControlModifier) {
                    outlinerElement.objSelected = !outlinerElement.objSelected
                } else {
                    deselectAll()
                    outlinerElement.objSelected = true
                }
                objectsModel[outlinerElement.displayIndex].selected = outlinerElement.objSelected
                dataContainer.shiftPartner = outlinerElement.objId
                dataContainer.showSelection()
            }
            core.requestSynchronize()
        }
        onReleased: {
            if (!drag.active)
                return
            // The drop rebuilds every row; the body is put back through a reference taken before.
            const body = content
            body.Drag.drop()
            body.y = 0
        }

        Rectangle {
            id: content
            objectName: "content"
            width: outlinerElement.width
            height: dragArea.elementHeight
            color: outlinerElement.isHover ? Style.outlinerHover : "#00000000"

            Drag.active: dragArea.drag.active
            Drag.keys: ["OutlinerDrop"]
            Drag.source: dragArea
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: height / 2

            Image {
                id: groupFilterButton
                objectName: "groupFilterButton"
                width: 16
                height: 16
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: outlinerElement.objGroupId === outlinerElement.objId
                source: outlinerElement.objGroupFilter ? outlinerElement.iconCollapsed : outlinerElement.iconExpanded

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        outlinerElement.objGroupFilter = !outlinerElement.objGroupFilter
                        objectsModel[outlinerElement.displayIndex].groupFiltered = outlinerElement.objGroupFilter
                        dataContainer.updateFilter()
                    }
                }
            }

            Image {
                id: visButton
                objectName: "visButton"
                width: 14
                height: 14
                x: outlinerElement.objGroupId !== -1 ? 38 : 16
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                source: outlinerElement.objHidden ? outlinerElement.iconHidden : outlinerElement.iconVisible

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        outlinerElement.objHidden = !outlinerElement.objHidden
                        objectsModel[outlinerElement.displayIndex].hidden = outlinerElement.objHidden
                        renderer.requestSynchronize()
                    }
                }
            }

            Rectangle {
                anchors.left: visButton.right
                anchors.leftMargin: 8
                anchors.right: channelinfoSeperator.left
                anchors.rightMargin: 16
                height: parent.height
                color: "#00000000"
                clip: true

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: outlinerElement.objName
                    color: Style.textColor
                    font.family: roboto_regular.name
                    font.pixelSize: 12
                }
            }

            Rectangle {
                id: channelinfoSeperator
                width: 1
                height: parent.height
                anchors.right: channelinfo.left
                color: Style.separatorColor
            }

            Rectangle {
                id: channelinfo
                objectName: "channelinfo"
                width: 35
                height: parent.height
                anchors.right: parent.right
                anchors.rightMargin: 32
                color: "#00000000"

                Text {
                    width: 35
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: outlinerElement.objSource + " › " + outlinerElement.objTarget
                    color: Style.textColor
                    font.family: roboto_regular.name
                    font.pixelSize: 12
                }
            }

            Rectangle {
                id: selectionMarker
                anchors.fill: parent
                color: Style.selection
                visible: outlinerElement.objSelected
            }

            Rectangle {
                id: topDropMarker
                width: parent.width
                height: 6
                y: -3
                visible: outlinerElement.vizTop
                gradient: InsertLineGradient {}
            }

            Rectangle {
                id: bottomDropMarker
                width: parent.width
                height: 6
                y: parent.height - 3
                visible: outlinerElement.vizBottom
                gradient: InsertLineGradient {}
            }

            Rectangle {
                id: groupDropMarker
                anchors.fill: parent
                visible: outlinerElement.vizGroup
                color: outlinerElement.vizGroupBad ? Style.highlightBad : Style.highlight2
            }
        }
    }

    SmoothedAnimation {
        id: upAnimation
        target: elementContainer
        property: "contentY"
        to: elementContainer.originY
        running: outlinerElement.scrollDirection === -1
    }

    SmoothedAnimation {
        id: downAnimation
        target: elementContainer
        property: "contentY"
        to: elementContainer.originY + elementContainer.contentHeight - elementContainer.height
        running: outlinerElement.scrollDirection === 1
    }
}
