#pragma once
// The engine's two exception types and the helpers that carry their texts to the caller.

#include <cstdint>
#include <exception>
#include <string>

namespace StrandelUnwrapper {

// A stage could not go on for one object. Deliberately not derived from std::exception, so that handlers for
// standard exceptions never swallow it; only the message reaches the caller.
class Exception {
public:
    Exception(std::string message, const char* sourceFile, int32_t line)
        : message(std::move(message)), sourceFile(sourceFile), line(line)
    {
    }

    std::string message;
    const char* sourceFile;
    int32_t line;
};

// The caller asked to stop through the progress callback.
class CancelPackException : public std::exception {
public:
    const char* what() const noexcept override { return "Packing canceled"; }
};

// The one way the stages raise Exception.
[[noreturn]] void ThrowUnwrapperException(const char* message, const char* sourceFile, int32_t line);

// The object's error text: the message, unchanged.
std::string FormatObjectError(const Exception& exception);

// Stores a malloc copy of text in *errorText, only when errorText is not null and still holds no text.
void CopyErrorText(const std::string& text, char** errorText);

// Process-wide last-error text, formatted printf-style (cut at 8192 bytes), and the two throw helpers that
// use a given message or that text.
void SetLastErrorText(const char* format, ...);
const std::string& LastErrorText();
[[noreturn]] void ThrowWithMessage(const std::string& message, const char* sourceFile, int32_t line);
[[noreturn]] void ThrowWithLastError(const char* sourceFile, int32_t line);

} // namespace StrandelUnwrapper
