#pragma once

#include <cstddef>
#include <mutex>

// A fixed reply text stored scrambled in the program's data: the constructor runs at compile time, so
// the plain text never appears in the binary. get() restores it in place, once, on first use.
// Declare instances `constinit` at namespace scope.
template <std::size_t N>
class HiddenText {
public:
    consteval HiddenText(const char (&plain)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = static_cast<char>(plain[i] ^ keyAt(i));
    }

    HiddenText(const HiddenText&) = delete;
    HiddenText& operator=(const HiddenText&) = delete;

    const char* get()
    {
        std::call_once(restored, [this] {
            for (std::size_t i = 0; i < N; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ keyAt(i));
        });
        return bytes;
    }

private:
    static constexpr char keyAt(std::size_t i) { return static_cast<char>((0x5b + 31 * i) & 0x7f); }

    char bytes[N] = {};
    std::once_flag restored;
};
