#pragma once

// The command mode's fixed reply texts, as plug-ins see them. Plug-ins may match on these, so a change
// here is a change of the protocol.

#include <string>

namespace cmdtest {

inline const std::string shortPayloadText = "The request is incomplete: the message ends inside a field or list.";
inline const std::string trailingBytesText = "The request has unexpected bytes after its last object.";
inline const std::string newerVersionText = "Command interface version mismatch: the plug-in was made for a newer "
                                            "command interface than this version of Quennix.";
inline const std::string olderVersionText = "Command interface version mismatch: the plug-in was made for an older "
                                            "command interface than this version of Quennix.";
inline const std::string emptyRequestText = "The request contains no objects.";
inline const std::string invalidStructureText = "Invalid JSON structure";

inline std::string truncatedText(size_t received, size_t announced)
{
    return "The request ended early: " + std::to_string(received) + " of " + std::to_string(announced)
        + " announced bytes arrived.";
}

inline std::string objectText(const std::string& name, const std::string& reason)
{
    return "Invalid object " + name + ": " + reason;
}

} // namespace cmdtest
