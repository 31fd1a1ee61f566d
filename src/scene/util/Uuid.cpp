/*
 * Connects the uuid class to the system's libuuid: ids are parsed, printed and generated in its
 * raw uuid_t form, and the 16 bytes are copied across unchanged.
 */
#include "Uuid.h"

#include <cstring>

#include <uuid/uuid.h>

namespace uuids {

namespace {

uuid fromRaw(const uuid_t raw)
{
    std::array<uuid::value_type, 16> bytes{};
    std::memcpy(bytes.data(), raw, bytes.size());
    return uuid(bytes);
}

} // namespace

std::optional<uuid> uuid::from_string(std::string_view text) noexcept
{
    // The length is checked first because exactly 36 bytes are copied below.
    if (text.size() != 36)
        return std::nullopt;
    // A string_view need not end in a null character, but uuid_parse expects one.
    char terminated[37];
    std::memcpy(terminated, text.data(), 36);
    terminated[36] = '\0';
    uuid_t raw;
    if (uuid_parse(terminated, raw) != 0)
        return std::nullopt;
    return fromRaw(raw);
}

std::string to_string(const uuid& id)
{
    uuid_t raw;
    std::memcpy(raw, id.as_bytes().data(), sizeof(raw));
    // Room for 36 characters and the terminator, which the returned string leaves out.
    char text[37];
    uuid_unparse_lower(raw, text);
    return std::string(text, 36);
}

uuid uuid_system_generator::operator()() const
{
    uuid_t raw;
    uuid_generate(raw);
    return fromRaw(raw);
}

} // namespace uuids

std::size_t std::hash<uuids::uuid>::operator()(const uuids::uuid& id) const noexcept
{
    // FNV-1a over the 16 bytes: ids are random already, this only has to spread them.
    std::uint64_t h = 1469598103934665603ull;
    for (auto b : id.as_bytes()) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Where size_t has 32 bits, only the low half of the hash is kept.
    return static_cast<std::size_t>(h);
}
