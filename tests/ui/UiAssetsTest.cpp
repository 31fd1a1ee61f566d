// The interface's images and fonts in the resources: every path that the themes name, and every file a
// component names directly, loads and is not empty; the art is exactly what tools/uiart writes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QSvgRenderer>
#include <QUrl>

#include <unistd.h>

namespace {

// Paths as the components write them: relative to the folder of the QML files.
const QUrl qmlFolder("qrc:/Tarvolo/ui/");

// Files that components name directly, not through the themes. Later components add theirs here.
const std::vector<std::string> directlyNamed = {
    "../assets/icons/close24_bold_light.svg",   "../assets/icons/tile_dark.svg",
    "../assets/icons/info_error_default.svg",   "../assets/icons/info_success_default.svg",
    "../assets/icons/info_update_default.svg",  "../assets/icons/info_warning_default.svg",
    "../assets/icons/minimize_dark.svg",        "../assets/icons/minimize_light.svg",
    "../assets/icons/maximize_dark.svg",        "../assets/icons/maximize_light.svg",
    "../assets/icons/dock_dark.svg",            "../assets/icons/dock_light.svg",
    "../assets/icons/undock_dark.svg",          "../assets/icons/undock_light.svg",
    "../assets/fonts/Roboto-Medium.ttf",        "../assets/fonts/Roboto-Regular.ttf",
    // The first-run slides.
    "../assets/ui-graphics/Onboarding_Slide_01.png", "../assets/ui-graphics/Onboarding_Slide_02.png",
    "../assets/ui-graphics/Onboarding_Slide_03.png", "../assets/ui-graphics/Onboarding_Slide_04.png",
    "../assets/ui-graphics/Onboarding_Slide_05.png",
    "../assets/ui-graphics/call_to_upgrade.png",
};

// One application for the whole run, never destroyed: Qt's font and image state outlives static destructors.
void application()
{
    static int argc = 1;
    static char name[] = "ui_assets_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

QString resourcePath(const std::string& relative)
{
    return ":" + qmlFolder.resolved(QUrl(QString::fromStdString(relative))).path();
}

// Name and value of every path property of each theme, read from the running Style singleton.
struct ThemePath {
    std::string theme, property, value;
};

std::vector<ThemePath> themePaths()
{
    application();
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    QQmlComponent probe(&engine);
    probe.setData("import QtQml\nimport Tarvolo 1.0\nQtObject { property QtObject style: Style }",
                  QUrl("qrc:/Tarvolo/ui/ThemeProbe.qml"));
    std::unique_ptr<QObject> object(probe.create());
    if (!object) {
        ADD_FAILURE() << probe.errorString().toStdString();
        return {};
    }
    std::vector<ThemePath> paths;
    const QQmlListReference themes(object->property("style").value<QObject*>(), "themes");
    for (qsizetype i = 0; i < themes.count(); ++i) {
        const QObject* theme = themes.at(i);
        const QMetaObject* meta = theme->metaObject();
        for (int p = QObject::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (property.metaType().id() == QMetaType::QString && std::string(property.name()) != "name")
                paths.push_back({theme->property("name").toString().toStdString(), property.name(),
                                 property.read(theme).toString().toStdString()});
        }
    }
    return paths;
}

// Loads the file as the interface would and says what is wrong with it, or "" when it is fine.
std::string loadProblem(const std::string& relative)
{
    application();
    const QString path = resourcePath(relative);
    if (!QFile::exists(path))
        return "missing " + path.toStdString();
    if (path.endsWith(".svg")) {
        QSvgRenderer svg(path);
        if (!svg.isValid())
            return "invalid SVG";
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return "";
        return "draws nothing";
    }
    if (path.endsWith(".png")) {
        const QImage image(path);
        return image.isNull() ? "does not decode" : "";
    }
    if (path.endsWith(".ttf")) {
        const int id = QFontDatabase::addApplicationFont(path);
        return id < 0 || !QFontDatabase::applicationFontFamilies(id).contains("Roboto") ? "not a Roboto font" : "";
    }
    return "unknown kind of file";
}

std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The largest difference of one colour channel between two pictures of one size; 256 when the sizes differ.
int largestChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int k = 0; k < 4 * x.width(); ++k)
            largest = std::max(largest, std::abs(int(p[k]) - int(q[k])));
    }
    return largest;
}

TEST(UiAssets, EveryThemePathLoads)
{
    const std::vector<ThemePath> paths = themePaths();
    ASSERT_EQ(paths.size(), 2u * 36u);
    for (const ThemePath& path : paths) {
        SCOPED_TRACE(path.theme + "." + path.property + " = " + path.value);
        EXPECT_EQ(path.value.rfind("../assets/", 0), 0u);
        EXPECT_EQ(loadProblem(path.value), "");
    }
}

TEST(UiAssets, EveryDirectlyNamedFileLoads)
{
    for (const std::string& path : directlyNamed) {
        SCOPED_TRACE(path);
        EXPECT_EQ(loadProblem(path), "");
    }
}

// The logos are shown at their natural size.
TEST(UiAssets, LogosHaveTheirDisplaySize)
{
    for (const auto& [file, height] : {std::pair{"Quennix_Logo_light", 63}, {"Quennix_Logo_dark", 63},
                                       {"Tarvolex_Logo_light", 72}, {"Tarvolex_Logo_dark", 72}}) {
        SCOPED_TRACE(file);
        const QImage image(resourcePath(std::string("../assets/ui-graphics/") + file + ".png"));
        EXPECT_EQ(image.size(), QSize(256, height));
        EXPECT_TRUE(image.hasAlphaChannel());
    }
}

// The slides fill the onboarding's image area exactly.
TEST(UiAssets, SlidesHaveTheirDisplaySize)
{
    for (int slide = 1; slide <= 5; ++slide) {
        SCOPED_TRACE(slide);
        const QImage image(resourcePath("../assets/ui-graphics/Onboarding_Slide_0" + std::to_string(slide) + ".png"));
        EXPECT_EQ(image.size(), QSize(546, 324));
    }
}

// The upgrade page lays out around the picture's own size.
TEST(UiAssets, UpgradePictureHasItsDisplaySize)
{
    const QImage image(resourcePath("../assets/ui-graphics/call_to_upgrade.png"));
    EXPECT_EQ(image.size(), QSize(225, 333));
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST(UiAssets, ArtToolReproducesTheCommittedFiles)
{
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("uiart-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = std::string(UIART_PROGRAM) + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        if (entry.is_regular_file())
            written.push_back(std::filesystem::relative(entry.path(), out).string());
    EXPECT_GE(written.size(), 59u + 16u + 2u + 8u);
    for (const std::string& path : written) {
        SCOPED_TRACE(path);
        const std::filesystem::path committed = std::filesystem::path(ASSETS_SOURCE_DIR) / path;
        const std::vector<char> fresh = fileBytes(out / path);
        EXPECT_FALSE(fresh.empty());
        if (fresh == fileBytes(committed))
            continue;
        // Qt's rasteriser picks its code by the processor (SSE, AVX2, AVX-512), and antialiased edges may
        // differ there in the last levels: pictures match when every channel of every pixel is close.
        const QImage made(QString::fromStdString((out / path).string()));
        const QImage kept(QString::fromStdString(committed.string()));
        ASSERT_FALSE(made.isNull()) << "differs from the committed file and is no picture";
        EXPECT_LE(largestChannelDifference(made, kept), 3) << "differs from the committed file";
    }
    // No committed icon is left over from a drawing the tool no longer makes.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ASSETS_SOURCE_DIR) / "icons")) {
        const std::string path = "icons/" + entry.path().filename().string();
        EXPECT_NE(std::find(written.begin(), written.end(), path), written.end()) << path << " is not made by uiart";
    }
    std::filesystem::remove_all(out);
}

// QtSvg draws SVG Tiny 1.2 only: explicit paint on every shape, no CSS, filters, masks, text or arcs.
TEST(UiAssets, SvgFilesStayWithinSvgTiny)
{
    for (const char* folder : {"icons", "ui-graphics", "art-sources"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ASSETS_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".svg")
                continue;
            SCOPED_TRACE(entry.path().string());
            const std::vector<char> bytes = fileBytes(entry.path());
            const std::string text(bytes.begin(), bytes.end());
            EXPECT_NE(text.find("baseProfile=\"tiny\""), std::string::npos);
            for (const char* banned : {"style", "class=", "<filter", "<mask", "<text", "<image", "url("})
                EXPECT_EQ(text.find(banned), std::string::npos) << banned;
            std::size_t shapes = 0, painted = 0;
            for (std::size_t at = text.find("\n  <"); at != std::string::npos; at = text.find("\n  <", at + 1)) {
                ++shapes;
                const std::size_t end = text.find("/>", at);
                const std::string element = text.substr(at, end - at);
                painted += element.find("fill=\"") != std::string::npos && element.find("stroke=\"") != std::string::npos;
                const std::size_t d = element.find(" d=\"");
                if (d != std::string::npos) {
                    const std::string data = element.substr(d + 4, element.find('"', d + 4) - d - 4);
                    EXPECT_EQ(data.find_first_of("Aa"), std::string::npos) << "arc in " << data;
                }
            }
            EXPECT_GT(shapes, 0u);
            EXPECT_EQ(painted, shapes) << "a shape without explicit fill and stroke";
        }
    }
}

} // namespace
