/*
 * Converts scene ids between text and the 16 bytes of a uuid; malformed text gives an empty
 * optional, which differs from a nil id.
 */
#include "SceneIdText.h"

#include <array>
#include <cstdint>

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<uuids::uuid> parseSceneId(const QString& text)
{
    QStringView digits(text);
    const bool opens = digits.startsWith(u'{');
    const bool closes = digits.endsWith(u'}');
    if (opens != closes)
        return std::nullopt;
    if (opens)
        digits = digits.mid(1, digits.size() - 2);

    std::array<std::uint8_t, 16> bytes{};
    std::size_t count = 0;
    for (const QChar c : digits) {
        if (c == u'-')
            continue;
        const int value = hexValue(c.unicode());
        // Testing the count before the write keeps the index in range: a 33rd digit would land in
        // bytes[16].
        if (value < 0 || count == 32)
            return std::nullopt;
        // An even count fills the high half of a byte, an odd one the low half: "3f" gives 0x30,
        // then 0x3f.
        bytes[count / 2] = static_cast<std::uint8_t>(bytes[count / 2] | (count % 2 == 0 ? value << 4 : value));
        ++count;
    }
    if (count != 32)
        return std::nullopt;
    return uuids::uuid(bytes);
}

QString sceneIdText(const uuids::uuid& id)
{
    return QString::fromStdString(uuids::to_string(id));
}
