/*
 * Tests an image cache keyed by scene id and picture name, and the image provider that turns id
 * strings into lookups in it. The tests store pictures in the cache and read them back directly or
 * through requestImage. The cache is shared and outlives each test, so the fixture deletes the
 * entries of its two scenes afterwards; a test that used a third scene would have to delete that
 * one itself.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "GeneratedImageCache.h"
#include "QmlImageProvider.h"

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

uuids::uuid sceneId(const char* text)
{
    // The parse result is dereferenced unchecked, so text must be a valid UUID.
    return *uuids::uuid::from_string(text);
}

class GeneratedImages : public ::testing::Test {
protected:
    void TearDown() override
    {
        GeneratedImageCache::get().deleteSceneCache(a);
        GeneratedImageCache::get().deleteSceneCache(b);
    }
    GeneratedImageCache& cache = GeneratedImageCache::get();
    const uuids::uuid a = sceneId("0123abcd-4567-89ab-cdef-0123456789ab");
    const uuids::uuid b = sceneId("fedcba98-7654-3210-0123-456789abcdef");
};

TEST_F(GeneratedImages, AddReplaceExistsColoursAndPerSceneDelete)
{
    EXPECT_FALSE(cache.imageExists(a, "icon"));
    // A missing picture comes back as a null image, not as an error.
    EXPECT_TRUE(cache.getImage(a, "icon").isNull());

    cache.addImage(filled(4, 3, 0xffff0000), a, "icon");
    cache.addImage(filled(2, 2, 0xff00ff00), a, "7");
    cache.addImage(filled(5, 5, 0xff0000ff), b, "icon");
    EXPECT_TRUE(cache.imageExists(a, "icon"));
    EXPECT_TRUE(cache.imageExists(a, "7"));
    EXPECT_FALSE(cache.imageExists(a, "6"));
    EXPECT_EQ(cache.getImage(a, "icon").pixel(0, 0), 0xffff0000u);
    // Scene b has an "icon" too; its 5 x 5 size shows that equal names in different scenes do not
    // overwrite each other.
    EXPECT_EQ(cache.getImage(b, "icon").size(), QSize(5, 5));

    // A picture added without a colours argument reports 0.
    EXPECT_EQ(cache.imageColours(a, "icon"), 0u);

    cache.addImage(filled(6, 1, 0xff123456), a, "icon", 2); // rendered again, after a theme switch
    EXPECT_EQ(cache.getImage(a, "icon").size(), QSize(6, 1));
    EXPECT_EQ(cache.getImage(a, "icon").pixel(0, 0), 0xff123456u);
    EXPECT_EQ(cache.imageColours(a, "icon"), 2u);
    EXPECT_EQ(cache.imageColours(a, "7"), 0u) << "the other pictures keep theirs";
    // An empty optional tells a missing picture from a stored one whose value is 0.
    EXPECT_EQ(cache.imageColours(a, "6"), std::nullopt);

    cache.deleteSceneCache(a);
    EXPECT_FALSE(cache.imageExists(a, "icon"));
    EXPECT_FALSE(cache.imageExists(a, "7"));
    EXPECT_EQ(cache.imageColours(a, "icon"), std::nullopt);
    EXPECT_TRUE(cache.imageExists(b, "icon")) << "another scene's images stay";
    cache.deleteSceneCache(a); // nothing left: no effect

    cache.addImage(filled(1, 1, 0xffffffff), a, "3"); // a new map for the scene
    EXPECT_TRUE(cache.imageExists(a, "3"));
    EXPECT_FALSE(cache.imageExists(a, "icon"));
}

TEST_F(GeneratedImages, CachedImageIsACopyNotAView)
{
    QImage original = filled(2, 2, 0xff000000);
    cache.addImage(original, a, "0");
    // Writing to the caller's image after adding it must not reach the cached pixels, which stay
    // opaque black.
    original.fill(0xffffffff);
    EXPECT_EQ(cache.getImage(a, "0").pixel(1, 1), 0xff000000u);
}

TEST_F(GeneratedImages, ProviderResolvesIds)
{
    cache.addImage(filled(144, 144, 0xff0000ff), a, "3");
    cache.addImage(filled(30, 20, 0xffff0000), a, "icon");
    // A name with a slash in it shows that only the first slash separates the scene from the name.
    cache.addImage(filled(7, 7, 0xff00ff00), a, "x/y");

    struct Case {
        const char* id;
        QSize size; // 0 x 0: a null image
    };
    // The accepted ids show the rules: letter case and the places of the hyphens do not matter,
    // braces must come as a pair, and the scene needs exactly 32 hexadecimal digits. The name ends
    // at the first question mark, so "3?a?b" finds picture "3".
    const Case cases[] = {
        {"0123abcd-4567-89ab-cdef-0123456789ab/icon", {30, 20}},
        {"0123ABCD-4567-89AB-CDEF-0123456789AB/icon", {30, 20}},
        {"{0123abcd-4567-89ab-cdef-0123456789ab}/icon", {30, 20}},
        {"0123abcd456789abcdef0123456789ab/icon", {30, 20}},
        {"0-123abcd4567-89abcdef012345-6789ab/icon", {30, 20}},
        {"0123abcd-4567-89ab-cdef-0123456789ab/3?0.8134", {144, 144}},
        {"0123abcd-4567-89ab-cdef-0123456789ab/3?a?b", {144, 144}},
        {"0123abcd-4567-89ab-cdef-0123456789ab/x/y", {7, 7}},
        {"0123abcd-4567-89ab-cdef-0123456789ab/x/y?5", {7, 7}},
        {"0123abcd-4567-89ab-cdef-0123456789ab", {0, 0}},        // no "/"
        {"0123abcd-4567-89ab-cdef-0123456789ab/5", {0, 0}},      // never rendered
        {"0123abcd-4567-89ab-cdef-0123456789ab/", {0, 0}},       // empty name
        {"0123abcd-4567-89ab-cdef-0123456789a/icon", {0, 0}},    // 31 digits
        {"0123abcd-4567-89ab-cdef-0123456789abc/icon", {0, 0}},  // 33 digits
        {"0123abcd-4567-89ab-cdef-0123456789ag/icon", {0, 0}},   // not hexadecimal
        {"{0123abcd-4567-89ab-cdef-0123456789ab/icon", {0, 0}},  // one brace
        {"0123abcd-4567-89ab-cdef-0123456789ab}/icon", {0, 0}},
        {"{}/icon", {0, 0}},
        {"/icon", {0, 0}},
        {"fedcba98-7654-3210-0123-456789abcdef/icon", {0, 0}},   // scene without pictures
        {"", {0, 0}},
    };
    QmlImageProvider provider;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Starts at a size that no case expects, so a provider that leaves it unwritten fails even
        // where the answer is a null image of 0 x 0.
        QSize reported(-1, -1);
        // The requested 64 x 64 must have no effect: the 144 x 144 and 30 x 20 pictures are
        // expected back in their stored sizes.
        const QImage image = provider.requestImage(QString::fromUtf8(c.id), &reported, QSize(64, 64));
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(reported, c.size);
        EXPECT_EQ(image.isNull(), c.size.isEmpty());
    }
    // The size pointer may be null, and the pixel shows that the picture's content arrives, not
    // just its size.
    EXPECT_EQ(provider.requestImage("0123abcd-4567-89ab-cdef-0123456789ab/3", nullptr, {}).pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(provider.imageType(), QQmlImageProviderBase::Image);
}

} // namespace
