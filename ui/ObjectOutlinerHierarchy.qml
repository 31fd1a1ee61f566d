import QtQuick
import QtQml.Models
import QtQuick.Controls
import Tarvolo 1.0

// The outliner's object list: one row per object of the active scene in outliner order, filtered by name and
// by collapsed groups. It outlives its rows, which the core rebuilds on every change, so work that spans
// several core calls (a drop of several rows) runs here.
Item {
    id: root

    property int shiftPartner: 0

    // Reads the core's list once: every indexed read of it converts the whole list.
    function updateFilter() {
        const text = filter.getFilterText().toLowerCase()
        const objects = objectsModel
        const items = visualModel.items
        const count = Math.min(items.count, objects ? objects.length : 0)
        const hiddenGroups = new Set()
        const collapsedGroups = new Set()
        // Group changes go in contiguous ranges: one call per run of equal decisions.
        let runStart = 0
        let runShown = null
        function flush(end) {
            if (runShown === null || end <= runStart)
                return
            if (runShown)
                items.addGroups(runStart, end - runStart, "filtered")
            else
                items.removeGroups(runStart, end - runStart, "filtered")
        }
        for (let i = 0; i < count; ++i) {
            const object = objects[i]
            const matches = String(object.name).toLowerCase().includes(text)
            const isParent = object.groupId === object.id
            if (isParent) {
                if (!matches)
                    hiddenGroups.add(object.groupId)
                else if (object.groupFiltered)
                    collapsedGroups.add(object.groupId)
            }
            let shown
            if (hiddenGroups.has(object.groupId))
                shown = false
            else if (matches)
                shown = !(object.groupId !== -1 && !isParent && collapsedGroups.has(object.groupId))
            else
                shown = false
            if (shown !== runShown) {
                flush(i)
                runStart = i
                runShown = shown
            }
        }
        flush(count)
    }

    function shiftSelection(clickedId) {
        signaling.shiftSelect(clickedId, shiftPartner)
        renderer.requestSynchronize()
        showSelection()
    }

    // After the outliner changed the selection, the pack panel and the channel names show the objects
    // selected now: the core announces only the selections made in the viewport.
    function showSelection() {
        unwrapMenu.updateSettings()
        uvChannelList.updateChannelNames(renderer.getUVNames())
    }

    // Model indices of the rows the list shows, in shown order, on screen or not.
    function shownModelIndices() {
        const indices = []
        for (let j = 0; j < filteredGroup.count; ++j)
            indices.push(filteredGroup.get(j).itemsIndex)
        return indices
    }

    function hideAllMarkers() {
        for (let i = 0; i < elementContainer.count; ++i) {
            const row = elementContainer.itemAtIndex(i)
            if (row) {
                row.vizTop = false
                row.vizBottom = false
                row.vizGroup = false
                row.vizGroupBad = false
            }
        }
    }

    function deselectShown() {
        const objects = objectsModel
        const indices = shownModelIndices()
        for (let j = 0; j < indices.length; ++j) {
            objects[indices[j]].selected = false
            const row = elementContainer.itemAtIndex(j)
            if (row)
                row.objSelected = false
        }
    }

    // The rows a drop acts on: every shown row that is selected, and the dragged row, as [id, groupId].
    function dropSources(draggedId) {
        const objects = objectsModel
        return shownModelIndices().map(i => objects[i])
            .filter(object => object.selected || object.id === draggedId)
            .map(object => [object.id, object.groupId])
    }

    // The drop of each source row on one target, in order. Every core call republishes the list and so
    // destroys every row; all that is needed was fixed by the caller before the first call.
    // target, successor: { id, groupId }; zone: a row Area value (Top 1, Center 2, Bottom 3).
    function performDrops(sources, target, successor, zone) {
        const movedParents = new Set()
        for (const [sourceId, sourceGroupId] of sources) {
            if (sourceGroupId === sourceId) {
                movedParents.add(sourceId)
            } else if (sourceGroupId !== -1 && movedParents.has(sourceGroupId)) {
                continue
            }
            performDrop(sourceId, sourceGroupId, target, successor, zone)
        }
    }

    function performDrop(sourceId, sourceGroupId, target, successor, zone) {
        const top = 1, center = 2, bottom = 3
        if (sourceId === target.id)
            return
        const sourceIsParent = sourceGroupId === sourceId
        if (target.groupId === -1) {
            if (zone === top)
                signaling.moveOutlinerItem(sourceId, target.id)
            else if (zone === center && !sourceIsParent)
                signaling.groupOutlinerItem(sourceId, target.id)
            else if (zone === bottom)
                signaling.moveOutlinerItem(sourceId, successor.id)
            return
        }
        const targetIsParent = target.groupId === target.id
        if (targetIsParent && zone === top) {
            signaling.moveOutlinerItem(sourceId, target.id)
            return
        }
        if (!targetIsParent && successor.groupId !== target.groupId && zone === bottom) {
            signaling.moveOutlinerItem(sourceId, successor.id)
            return
        }
        if (sourceIsParent)
            return
        if (sourceGroupId === target.groupId) {
            if (zone === top)
                signaling.moveOutlinerItem(sourceId, target.id)
            else if (zone === bottom)
                signaling.moveOutlinerItem(sourceId, successor.id)
            return
        }
        signaling.groupOutlinerItem(sourceId, target.groupId)
    }

    // Receives a dragged row whose hot spot lies over no row.
    DropArea {
        anchors.fill: parent
        keys: ["OutlinerDrop"]
        onDropped: root.hideAllMarkers()
    }

    ListView {
        id: elementContainer
        objectName: "elementContainer"
        anchors.fill: parent
        orientation: ListView.Vertical
        spacing: 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        onContentYChanged: {
            const maxY = originY + Math.max(0, contentHeight - height)
            if (contentY < originY)
                contentY = originY
            else if (contentY > maxY)
                contentY = maxY
        }

        model: DelegateModel {
            id: visualModel
            model: objectsModel
            groups: [
                DelegateModelGroup {
                    id: filteredGroup
                    name: "filtered"
                    includeByDefault: true
                }
            ]
            filterOnGroup: "filtered"
            items.onChanged: root.updateFilter()

            delegate: ObjectOutlinerElement {
                displayIndex: model.index
                objId: modelData.id
                objName: modelData.name
                objSource: String(modelData.source)
                objTarget: String(modelData.target)
                objSelected: modelData.selected
                objHidden: modelData.hidden
                objGroupId: modelData.groupId
                objGroupFilter: modelData.groupFiltered
            }
        }
    }
}
