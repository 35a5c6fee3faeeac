// The photo viewer: the first page from "index" (brought into the list), swiping sets the index,
// save saves the photo on screen, and the download's progress with and without a total.
#include "order_pages_fixture.h"

#include "modules/slide_photo/controllers/slide_photo_controller.h"
#include "modules/slide_photo/views/network_photo.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

using app::NetworkPhoto;
using app::SlidePhotoController;
using pagekit::Navigator;

namespace {

// Encodes a plain 300 by 200 picture in memory. The progress test checks that size after loading,
// so the two have to change together.
QByteArray photoPng(QColor colour)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// Serves one picture per request: the headers and the first half at once, the rest when told;
/// with a Content-Length, or in chunks without one (as servers stream).
class HalfwayServer : public QTcpServer
{
public:
    HalfwayServer(QByteArray body, bool withLength)
        : m_body(std::move(body))
        , m_withLength(withLength)
    {
        // One signal can stand for several waiting connections, so the loop takes them until none
        // is left.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The socket is also the context object, which ends this connection when the
                // socket is destroyed.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // An empty line ends the request's headers. While m_socket is set, a reply is
                    // already under way and further data starts no second one.
                    if (!socket->readAll().contains("\r\n\r\n") || m_socket)
                        return;
                    m_socket = socket;
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n";
                    // Either form ends the headers with an empty line. With a length the client
                    // can work out a fraction; with chunks it learns the end only from the closing
                    // chunk.
                    head += m_withLength ? "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n"
                                         : QByteArray("Transfer-Encoding: chunked\r\n\r\n");
                    // The first part is rounded down and finish() starts at the same offset, so no
                    // byte is lost or sent twice: a body of 101 bytes goes out as 50 and then 51.
                    socket->write(head + piece(m_body.left(m_body.size() / 2)));
                });
            }
        });
    }
    // Sends the second half and closes. It does nothing when no request has been answered or the
    // socket is already gone, so a test should first wait until some bytes have been received.
    void finish()
    {
        if (!m_socket)
            return;
        m_socket->write(piece(m_body.mid(m_body.size() / 2)));
        // A chunk of size zero marks the end of a chunked body; without it the client could not
        // take the picture as complete.
        if (!m_withLength)
            m_socket->write("0\r\n\r\n");
        // Closes only after the pending bytes have been written, so the second half is not cut
        // off.
        m_socket->disconnectFromHost();
    }

private:
    // Leaves data as it is when a length was announced. Otherwise it makes one chunk: the size in
    // hexadecimal, a line break, the data, a line break. 26 bytes are announced as "1a".
    QByteArray piece(const QByteArray &data) const
    {
        return m_withLength ? data : QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }

    QByteArray m_body;
    bool m_withLength;
    // Becomes null by itself when the socket is deleted, which is what finish() tests for.
    QPointer<QTcpSocket> m_socket;
};

class SlidePhotoTest : public orderpagestest::OrderPagesFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below use the fake server.
        OrderPagesFixture::SetUp();
        // A different colour for each photo makes it visible in the rendered picture which one is
        // on screen.
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
        for (int i = 0; i < colours.size(); ++i) {
            const QString path = QStringLiteral("/photos/p%1.png").arg(i);
            answer(path, FakeHttpReply(FakeHttpReply::json(photoPng(colours[i]))));
            images.append(server.url(path).toString());
        }
        // The photo saver's native half: records what it was asked to save.
        toolkit::MethodChannel("bootvane/photo_saver", toolkit::Binding::ensureInitialized().platformMessenger())
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                // The address is recorded before success is reported, and the viewer's success
                // message is expected to follow from that reply.
                saved.append(call.arguments.toMap().value("url").toString());
                r.success(true);
            });
    }

    // Starts from the home page each time, so a viewer left by an earlier case is gone and closing
    // the new one leads back to the home page. The pause lets the page settle before a test reads
    // or drags the gallery.
    SlidePhotoController *openViewer(const QVariantMap &arguments)
    {
        Navigator::instance().offAll(pagekit::builder<app::HomeView>());
        frame();
        Navigator::instance().toNamed(QStringLiteral("/slide-photo"), arguments);
        frame();
        QTest::qWait(300);
        return pagekit::Container::instance().find<SlidePhotoController>().get();
    }

    QQuickItem *gallery() const { return find("gallery"); }

    // Looks for the photo inside the page with the current number, because every page has an item
    // called "photo" and a search from the top could return a neighbour's. Null while that page
    // does not exist.
    NetworkPhoto *photoOnScreen() const
    {
        const int current = gallery()->property("currentIndex").toInt();
        QQuickItem *page = find(QStringLiteral("page%1").arg(current).toLatin1().constData());
        return page ? qobject_cast<NetworkPhoto *>(starttest::findItem(page, QStringLiteral("photo"))) : nullptr;
    }

    QVariantList imageList() const
    {
        QVariantList list;
        for (const QString &image : images)
            list.append(image);
        return list;
    }

    QStringList images;
    QStringList saved;
};

} // namespace

TEST_F(SlidePhotoTest, StartsAtTheGivenIndexSwipesAndSavesThePhotoOnScreen)
{
    struct Case
    {
        const char *name;
        QVariant index;
        int expected;
    };
    // The index is brought into the range 0 to 4 for five photos: -3 becomes 0 and 9 becomes 4. An
    // invalid variant means that the argument is left out, which also starts at 0.
    const QList<Case> cases = {
        {"index 2 of five", 2, 2}, {"no index", QVariant(), 0}, {"negative", -3, 0}, {"too large", 9, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap arguments{{QStringLiteral("images"), imageList()}};
        if (c.index.isValid())
            arguments.insert(QStringLiteral("index"), c.index);
        auto *viewer = openViewer(arguments);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->index(), c.expected);
        EXPECT_EQ(gallery()->property("currentIndex").toInt(), c.expected);
        ASSERT_NE(photoOnScreen(), nullptr);
        EXPECT_EQ(photoOnScreen()->source(), QUrl(images[c.expected]));
    }

    // From the third, a swipe to the left shows the fourth; save saves the fourth.
    auto *viewer = openViewer({{QStringLiteral("images"), imageList()}, {QStringLiteral("index"), 2}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return photoOnScreen() && photoOnScreen()->status() == NetworkPhoto::Status::Ready; }, kWaitMs));
    render(QStringLiteral("slide-photo-third"));
    const QPoint from(300, 400);
    QTest::mousePress(&scene.window, Qt::LeftButton, {}, from);
    // Ten moves of 25 pixels take the pointer from x = 300 to x = 50, so the gallery sees a drag
    // and not a single jump.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&scene.window, from - QPoint(25 * step, 0), 10);
    QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, from - QPoint(250, 0), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->index() == 3; }, kWaitMs));
    tap(find("saveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, kWaitMs));
    // The whole list is compared, so a second save or the address of the third photo would fail as
    // well.
    EXPECT_EQ(saved, QStringList{images[3]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains(QStringLiteral("保存成功")); }, kWaitMs));
    tap(find("closeButton"));
    EXPECT_TRUE(QTest::qWaitFor([] { return routeOnTop() == QStringLiteral("/HomeView"); }, kWaitMs));
}

TEST_F(SlidePhotoTest, WithoutPhotosNothingShowsAndSaveDoesNothing)
{
    auto *viewer = openViewer({{QStringLiteral("images"), QVariantList()}, {QStringLiteral("index"), 1}});
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->index(), 0);
    EXPECT_FALSE(find("saveButton")->isVisible());
    // Called directly because the button is hidden: the controller itself has to ignore a save
    // when there is no photo.
    viewer->save();
    // A wrongly sent save would need a moment to reach the recorder, so the list is checked only
    // after a pause.
    QTest::qWait(100);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(SlidePhotoTest, ProgressWithAndWithoutATotal)
{
    for (bool withLength : {true, false}) {
        SCOPED_TRACE(withLength ? "Content-Length" : "no Content-Length");
        HalfwayServer slow(photoPng(Qt::cyan), withLength);
        // No port is given, so the system picks a free one, and serverPort() supplies it for the
        // address below.
        ASSERT_TRUE(slow.listen(QHostAddress::LocalHost));
        NetworkPhoto photo;
        EXPECT_EQ(photo.progress(), 0);
        photo.setSource(QUrl(QStringLiteral("http://127.0.0.1:%1/photos/slow.png").arg(slow.serverPort())));
        EXPECT_EQ(photo.status(), NetworkPhoto::Status::Loading);
        EXPECT_EQ(photo.progress(), 0); // before the first report
        ASSERT_TRUE(QTest::qWaitFor([&] { return photo.received() > 0; }, kWaitMs));
        if (withLength) {
            EXPECT_GT(photo.total(), 0);
            // Half of the body has been sent and the total is known, so progress is about 0.5. The
            // tolerance covers the rounding of the half.
            EXPECT_NEAR(photo.progress(), 0.5, 0.01);
            EXPECT_FALSE(photo.indeterminate());
        } else {
            // A total of zero or less means unknown. Progress then stays at 0 and indeterminate is
            // set, although bytes have already arrived.
            EXPECT_LE(photo.total(), 0);
            EXPECT_EQ(photo.progress(), 0);
            EXPECT_TRUE(photo.indeterminate());
        }
        slow.finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return photo.status() == NetworkPhoto::Status::Ready; }, kWaitMs));
        // Once ready, progress is 1 in both forms, even where no total was ever announced.
        EXPECT_EQ(photo.progress(), 1);
        EXPECT_EQ(photo.image().size(), QSize(300, 200));
    }
}
