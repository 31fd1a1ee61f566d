import QtQuick

// Stand-in for the window's UV channel list: records which channel tile is lit up and the names it is given.
Recorder {
    function highlightChannel(channel) { record("highlightChannel", arguments) }
    function updateChannelNames(channelNames) { record("updateChannelNames", arguments) }
}
