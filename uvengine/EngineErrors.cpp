/*
 * Raises the engine's exceptions and carries error texts between the stages and the caller. One
 * stored string holds the last error: SetLastErrorText fills it, and ThrowWithLastError copies it
 * into an exception.
 */
#include "EngineErrors.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace StrandelUnwrapper {

namespace {
std::string& LastErrorStorage()
{
    static std::string text;
    return text;
}
} // namespace

void ThrowUnwrapperException(const char* message, const char* sourceFile, int32_t line)
{
    throw Exception(message, sourceFile, line);
}

std::string FormatObjectError(const Exception& exception)
{
    std::ostringstream stream;
    stream << exception.message;
    return stream.str();
}

void CopyErrorText(const std::string& text, char** errorText)
{
    // A text already stored is kept, so the first error wins and its memory is not lost.
    if (errorText == nullptr || *errorText != nullptr)
        return;
    // One extra byte for the terminator. If the allocation fails, *errorText stays null.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    *errorText = copy;
}

void SetLastErrorText(const char* format, ...)
{
    char buffer[8192];
    va_list arguments;
    va_start(arguments, format);
    // Formatting into a local buffer first lets an argument point into the stored text itself. At
    // most 8191 characters fit before the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    LastErrorStorage() = buffer;
}

// The reference follows the stored string, so a later SetLastErrorText changes what its holder
// reads.
const std::string& LastErrorText() { return LastErrorStorage(); }

void ThrowWithMessage(const std::string& message, const char* sourceFile, int32_t line)
{
    throw Exception(message, sourceFile, line);
}

void ThrowWithLastError(const char* sourceFile, int32_t line)
{
    throw Exception(LastErrorStorage(), sourceFile, line);
}

} // namespace StrandelUnwrapper
