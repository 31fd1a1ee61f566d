#pragma once

#include <functional>
#include <string>

// What a packing job reports. The user interface compares the numbers, so they never change.
enum class DataCallbackType : int {
    COMPLETE_SUCCESS = 0, // the run ended and the packed UVs were written; the text is the summary
    COMPLETE_FAILURE = 1, // the run ended without writing; the text is the reason
    PROGRESS_UPDATE = 2,  // fraction done; the text is empty
    MESSAGE_ERROR = 3,
    MESSAGE_WARNING = 4,
    MESSAGE_INFO = 5, // also sent after every completion
};

// The job callback: kind, progress (0..1; 0 for messages, 1 for completions) and a UTF-8 text. It runs on
// the processing thread; receivers hand results over to the GUI thread themselves and never block on it.
using DataCallback = std::function<void(DataCallbackType kind, double progress, const std::string& text)>;
