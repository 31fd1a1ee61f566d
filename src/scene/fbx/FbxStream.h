#pragma once

// A byte stream that importers read from and exporters write to, in place of a file.

#include <cstddef>

#include "FbxObject.h"

namespace fbxsdk {

class FbxStream {
public:
    enum EState { eClosed, eOpen, eEmpty };

    virtual ~FbxStream() = default;

    virtual EState GetState() = 0;
    virtual bool Open(void* streamData) = 0;
    virtual bool Close() = 0;
    virtual bool Flush() = 0;
    virtual std::size_t Write(const void* data, FbxUInt64 size) = 0;
    virtual std::size_t Read(void* data, FbxUInt64 size) const = 0;
    // Reads up to maxSize - 1 bytes into buffer, stopping after a line end (or white space when asked);
    // null at the end of the stream.
    virtual char* ReadString(char* buffer, int maxSize, bool stopAtFirstWhiteSpace = false);
    virtual int GetReaderID() const = 0;
    virtual int GetWriterID() const = 0;
    virtual void Seek(const FbxInt64& offset, const FbxFile::ESeekPos& seekPos) = 0;
    virtual FbxInt64 GetPosition() const = 0;
    virtual void SetPosition(FbxInt64 position) = 0;
    virtual int GetError() const = 0;
    virtual void ClearError() = 0;
};

} // namespace fbxsdk
