/*
 * Answers QML image requests from the generated image cache. requestImage passes the id to lookUp,
 * which splits it at the first slash, lets parseSceneId normalise the scene part and asks the
 * cache for the name. A failure at any step ends in a null QImage rather than an error.
 */
#include "QmlImageProvider.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "GeneratedImageCache.h"

namespace {

// Scene ids as the user interface may write them: braces around all of it or none, hyphens anywhere,
// exactly 32 hexadecimal digits in either case.
std::optional<uuids::uuid> parseSceneId(std::string_view text)
{
    if (!text.empty() && text.front() == '{') {
        if (text.size() < 2 || text.back() != '}')
            return std::nullopt;
        text = text.substr(1, text.size() - 2);
    }
    std::string digits;
    for (char c : text) {
        if (c == '-')
            continue;
        // The cast matters because isxdigit is undefined for a negative char. The size test
        // refuses a 33rd digit before it is appended.
        if (!std::isxdigit(static_cast<unsigned char>(c)) || digits.size() == 32)
            return std::nullopt;
        digits += c;
    }
    if (digits.size() != 32)
        return std::nullopt;
    // Hyphens were dropped above, so the 8-4-4-4-12 grouping is rebuilt whatever the input used.
    const std::string canonical = digits.substr(0, 8) + '-' + digits.substr(8, 4) + '-' + digits.substr(12, 4) + '-' +
                                  digits.substr(16, 4) + '-' + digits.substr(20);
    return uuids::uuid::from_string(canonical);
}

QImage lookUp(const std::string& id)
{
    const auto slash = id.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string rest = id.substr(slash + 1);
    // "icon?3" gives "icon"; without a "?" find returns npos and substr keeps the whole rest.
    const std::string name = rest.substr(0, rest.find('?'));
    const auto scene = parseSceneId(std::string_view(id).substr(0, slash));
    if (!scene)
        return {};
    return GeneratedImageCache::get().getImage(*scene, name);
}

} // namespace

QmlImageProvider::QmlImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

QmlImageProvider::~QmlImageProvider() = default;

QImage QmlImageProvider::requestImage(const QString& id, QSize* size, const QSize& /*requestedSize*/)
{
    const QImage result = lookUp(id.toStdString());
    if (size)
        *size = result.size();
    return result;
}
