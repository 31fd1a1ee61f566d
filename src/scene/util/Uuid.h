#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace uuids {

// A 16-byte identity (scenes, meshes, render instances). All-zero is the nil id, which means "none".
// The text form is the canonical lower-case 8-4-4-4-12 one.
class uuid {
public:
    using value_type = std::uint8_t;

    constexpr uuid() noexcept = default;
    explicit constexpr uuid(const std::array<value_type, 16>& bytes) noexcept : data(bytes) {}

    constexpr bool is_nil() const noexcept
    {
        for (value_type b : data)
            if (b != 0)
                return false;
        return true;
    }

    constexpr const std::array<value_type, 16>& as_bytes() const noexcept { return data; }

    // Accepts the 8-4-4-4-12 form in either case; anything else gives nothing.
    static std::optional<uuid> from_string(std::string_view text) noexcept;

    friend constexpr bool operator==(const uuid&, const uuid&) noexcept = default;
    friend constexpr auto operator<=>(const uuid&, const uuid&) noexcept = default;

private:
    std::array<value_type, 16> data{};
};

std::string to_string(const uuid& id);

// A fresh random id from the system's UUID generator; never nil.
class uuid_system_generator {
public:
    uuid operator()() const;
};

} // namespace uuids

template <>
struct std::hash<uuids::uuid> {
    std::size_t operator()(const uuids::uuid& id) const noexcept;
};
