import QtQuick

// Stand-in for the window's UV channel list: records which channel tile is lit up.
Recorder {
    function highlightChannel(channel) { record("highlightChannel", arguments) }
}
