/*
 * Runs image saving end to end: a URL goes through CommonUtil or the PhotoSaver client to the real
 * plugin, which downloads from a local fake server and writes into the pictures folder. The
 * fixture moves HOME to a temporary folder first, then starts the server, registers the plugin and
 * lists the folder, so that later files can be told apart. Answers arrive asynchronously, so the
 * tests wait for a toast, a warning or the callback before they look at files. The last two tests
 * call the plugin's static functions directly and need none of this.
 */
#include "utils/common_util.h"
#include "utils/overlay_state.h"

#include "support/qml_warning_collector.h"
#include "app/widgets/wait_until.h"
#include "photo_saver/client/photo_saver.h"
#include "photo_saver/native/photo_saver_plugin.h"
#include "photo_saver/photo_saver_channel.h"
#include "support/fake_http_server.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "toolkit/plugin_registry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using app::CommonUtil;
using app::OverlayState;
using namespace Qt::Literals::StringLiterals;

namespace {

// Encodes a small image in memory, so the server hands out a real PNG and the saved file can be
// compared with it byte for byte.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Asked afresh at each call because the answer follows HOME, which the fixture changes; a path
// stored earlier could point into the user's own home.
QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// A set, so that two listings can be subtracted. A folder that does not exist yet simply gives an
// empty one.
QSet<QString> picturesNow()
{
    const QStringList names = QDir(picturesFolder()).entryList(QDir::Files);
    return {names.begin(), names.end()};
}

/// The real native half of the photo saver on the platform side, and a server with one image.
class SaveNetworkImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A home of its own, so that test processes running side by side never share a
        // pictures folder.
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Stops the test before its body if the pictures folder does not follow HOME, so that it
        // does not write into the user's real one.
        ASSERT_TRUE(picturesFolder().startsWith(home.path()));
        ASSERT_TRUE(server.listen());
        FakeHttpReply image;
        image.body = png;
        image.headers = {{"Content-Type", "image/png"}};
        server.route("GET", u"/photos/receipt.png"_s, image);
        // Two ways for a download to fail: an error status that still carries a body, and an
        // answer with no bytes at all.
        server.route("GET", u"/photos/missing.jpg"_s, FakeHttpReply::text("not found", 404));
        server.route("GET", u"/photos/empty.jpg"_s, FakeHttpReply::text(""));
        registrar = std::make_unique<toolkit::PluginRegistrar>(
            u"PhotoSaverPlugin"_s, &toolkit::Binding::ensureInitialized().platformMessenger());
        PhotoSaverPlugin::registerWithRegistrar(registrar.get());
        // Listed last, so that whatever appears afterwards was written by the test body.
        before = picturesNow();
    }

    void TearDown() override
    {
        // The binding's messenger outlives the fixture, so the handler has to be taken off it by
        // hand, or the next test would find it still in place.
        toolkit::MethodChannel(QString::fromLatin1(plugins::photo_saver::kChannel),
                               toolkit::Binding::ensureInitialized().platformMessenger())
            .setMethodCallHandler({});
        // The toast is process-wide: let it run out before the next test.
        EXPECT_TRUE(waitUntil([] { return !OverlayState::instance().toastVisible(); }));
        // The environment belongs to the whole process, and the temporary home is deleted together
        // with the fixture.
        qputenv("HOME", savedHome);
    }

    /// Saves through the client and waits for its answer.
    std::optional<bool> saveAndWait(const QString &url)
    {
        // Stays empty until the callback runs, which gives three results: saved, refused, and no
        // answer within 5 s. Comparing with an optional holding false therefore does not mistake a
        // timeout for a refusal.
        std::optional<bool> saved;
        // Declared after `saved`, so it is destroyed first. Keep this order, as the callback
        // passed along with it holds a reference to `saved`.
        QObject context;
        plugins::PhotoSaver::saveNetworkImage(url, &context, [&saved](bool ok) { saved = ok; });
        if (!waitUntil([&saved] { return saved.has_value(); }, std::chrono::milliseconds(5000)))
            return std::nullopt;
        return saved;
    }

    [[nodiscard]] QStringList newPictures() const
    {
        QStringList names = (picturesNow() - before).values();
        // The set has no fixed order, so the names are sorted to give the same list on each run.
        names.sort();
        return names;
    }

    const QByteArray png = pngBytes();
    QTemporaryDir home;
    QByteArray savedHome;
    FakeHttpServer server;
    std::unique_ptr<toolkit::PluginRegistrar> registrar;
    QSet<QString> before;
};

} // namespace

TEST_F(SaveNetworkImageTest, SavedImageShowsTheSuccessToast)
{
    CommonUtil::saveNetworkImage(server.url(u"/photos/receipt.png"_s).toString());
    ASSERT_TRUE(waitUntil([] { return OverlayState::instance().toastVisible(); }, std::chrono::milliseconds(5000)));
    EXPECT_EQ(OverlayState::instance().toastText(), u"保存成功"_s);

    // Read as soon as the toast appears, so the test also expects the file to be complete by then.
    const QStringList saved = newPictures();
    ASSERT_EQ(saved.size(), 1);
    // The name is a day and a time, with a further number allowed for when that name is already
    // taken.
    EXPECT_TRUE(QRegularExpression(u"^IMG_\\d{8}_\\d{6}(_\\d+)?\\.png$"_s).match(saved.first()).hasMatch())
        << saved.first().toStdString();
    QFile file(QDir(picturesFolder()).filePath(saved.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
}

TEST_F(SaveNetworkImageTest, FailedDownloadShowsNoToastAndSavesNothing)
{
    for (const QString &path : {u"/photos/missing.jpg"_s, u"/photos/empty.jpg"_s}) {
        SCOPED_TRACE(path.toStdString());
        // A new collector for each path, so that the first path's warning cannot end the wait for
        // the second.
        QmlWarningCollector collector;
        CommonUtil::saveNetworkImage(server.url(path).toString());
        ASSERT_TRUE(
            waitUntil([&collector] { return collector.warnings().join(u'\n').contains(u"the image was not saved"_s); },
                      std::chrono::milliseconds(5000)));
        // Checked only after the warning, which marks the end of the attempt; before it, a missing
        // toast would prove nothing.
        EXPECT_FALSE(OverlayState::instance().toastVisible());
        EXPECT_TRUE(newPictures().isEmpty());
    }
    // Both requests reached the server, so the failures come from its answers and not from a
    // refused URL.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(SaveNetworkImageTest, RefusesUrlsThatAreNotHttpImages)
{
    const QString base = server.url().toString();
    // Blank text, an extension that is not listed, a path without a file name, and schemes other
    // than HTTP.
    for (const QString &url : {QString(), u"   "_s, base + u"/photos/report.pdf"_s, base + u"/photos/"_s,
                               u"file:///tmp/receipt.png"_s, u"/tmp/receipt.png"_s, u"ftp://127.0.0.1/receipt.png"_s}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(saveAndWait(url), std::optional<bool>(false));
    }
    // No request at all: the URLs are turned down before the network is used, even the two that
    // point at the running server.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(newPictures().isEmpty());
}

TEST_F(SaveNetworkImageTest, FileNameIsGeneratedNeverTakenFromTheUrl)
{
    FakeHttpReply image;
    image.body = png;
    server.setFallback(image);
    // Decoded, each %2F becomes a slash, so a file name taken from this path or from the query
    // would lead out of the folder. Only the extension is kept, in lower case. The fallback reply
    // answers because no route matches this path.
    EXPECT_EQ(saveAndWait(server.url().toString() + u"/photos/..%2F..%2Fevil.PNG?name=../../x.png"_s),
              std::optional<bool>(true));
    const QStringList saved = newPictures();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().startsWith(u"IMG_"_s)) << saved.first().toStdString();
    EXPECT_TRUE(saved.first().endsWith(u".png"_s)) << saved.first().toStdString();
}

// The path's last extension counts, so a.png/b.jpg gives jpg, and an extension at the end of the
// query is accepted too. The result is in lower case, and tiff becomes tif. An unlisted type, a
// missing host or another scheme gives no value.
TEST(PhotoSaverImageExtension, PicksTheListedExtensionOfTheUrl)
{
    const struct
    {
        const char *url;
        const char *extension; // null: refused
    } cases[] = {
        {"https://cdn.example.com/a/b/photo.JPEG", "jpeg"},
        {"http://h/p.jpg?x-oss-process=image/resize", "jpg"},
        {"http://h/view?file=a.webp", "webp"},
        {"http://h/scan.tiff", "tif"},
        {"http://h/a.png/b.jpg", "jpg"},
        {"http://h/photo.heic", "heic"},
        {"http://h/photo.gif", "gif"},
        {"http://h/photo.bmp", nullptr},
        {"https:///photo.png", nullptr},
        {"data:image/png;base64,AAAA.png", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<QString> extension = PhotoSaverPlugin::imageExtension(QString::fromLatin1(c.url));
        if (c.extension)
            EXPECT_EQ(extension, std::optional<QString>(QString::fromLatin1(c.extension)));
        else
            EXPECT_FALSE(extension.has_value());
    }
}

TEST(PhotoSaverWriteNewFile, NeverReplacesAnExistingFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Take the names of the next few seconds, so the generated one is surely taken.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 3; ++second) {
        QFile taken(folder.filePath(u"IMG_"_s + now.addSecs(second).toString(u"yyyyMMdd_HHmmss"_s) + u".jpg"_s));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("old");
    }

    const std::optional<QString> first = PhotoSaverPlugin::writeNewFile(folder.path(), u"jpg"_s, "new-1");
    const std::optional<QString> second = PhotoSaverPlugin::writeNewFile(folder.path(), u"jpg"_s, "new-2");
    ASSERT_TRUE(first && second);
    // Both calls run within moments of each other, often in the same second, so the second must
    // also step past the file that the first has just made.
    EXPECT_NE(*first, *second);
    // Three files taken beforehand plus two new ones; a replaced file would leave fewer.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 5);
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        const QString path = folder.filePath(name);
        EXPECT_EQ(content, path == *first ? "new-1" : path == *second ? "new-2" : "old") << name.toStdString();
    }
}
