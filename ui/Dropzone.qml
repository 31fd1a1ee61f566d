import QtQuick

// Takes files dragged in from the desktop anywhere on the window and asks the core to load the first one.
// Drags from inside the window carry no URLs and are left alone.
DropArea {
    id: drop_zone

    // A drop's text is no file URL on every desktop (plain paths, several lines, nothing at all): the URL
    // list is what the file managers agree on.
    function loadDrop(drop) {
        if (!drop.hasUrls || drop.urls.length === 0)
            return
        drop.accept()
        loaderOverlay.running = true
        renderer.fileDropped(drop.urls[0])
    }

    anchors.fill: parent
    onDropped: drop => loadDrop(drop)
}
