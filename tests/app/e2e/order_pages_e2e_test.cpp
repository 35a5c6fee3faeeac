// The pages an order's detail opens, against the station simulator on the real map view: the
// receiver location of an order waiting for one (state 6) is corrected by dragging the map and
// the order becomes dispatchable; the location map, the delivery log (with the correction in
// it) and a photo of another order, saved to the photo library.
#include "e2e_fixture.h"

#include "data/models/order_models.h"
#include "modules/correct_location/controllers/correct_location_controller.h"
#include "modules/delivery_detail/controllers/delivery_detail_controller.h"
#include "modules/slide_photo/controllers/slide_photo_controller.h"
#include "modules/slide_photo/views/network_photo.h"
#include "utils/overlay_state.h"

#include <QJsonObject>

using e2e::AppE2E;
using pagekit::Container;
using pagekit::Navigator;

namespace {

class OrderPagesE2E : public AppE2E
{
protected:
    /// POSTs through the app's client as a page would and returns the reply (status 0 only).
    QVariantMap postApp(const QString &path, const QVariantMap &body)
    {
        std::optional<QVariantMap> result;
        bool done = false;
        QObject context;
        app::HttpUtil::create()->post(path, body, &context, [&](const app::HttpUtil::Reply &reply) {
            if (app::HttpUtil::succeeded(reply))
                result = reply->toVariantMap();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        return result.value_or(QVariantMap());
    }

    QVariantMap detailOf(qint64 orderId)
    {
        return postApp(QStringLiteral("/order/detail"), {{QStringLiteral("orderId"), orderId}});
    }

    static QVariant locationOf(const QVariant &json)
    {
        return QVariant::fromValue(app::Location::fromJson(QJsonObject::fromVariantMap(json.toMap())));
    }

    static app::TaskModel taskOf(qint64 id) { return app::TaskModel::fromJson(QJsonObject{{"id", id}}); }

    /// Drags with the mouse by `delta` in small steps, then lets go.
    void dragMap(QPoint from, QPoint delta) const
    {
        constexpr int kSteps = 20;
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= kSteps; ++step)
            QTest::mouseMove(window(), from + delta * step / kSteps, 16);
        QTest::qWait(50);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + delta);
    }
};

} // namespace

TEST_F(OrderPagesE2E, CorrectALocationThenSeeTheMapTheLogAndAPhoto)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    constexpr qint64 kWaiting = 900141; // waiting for a receiver location (6)
    const QVariantMap before = detailOf(kWaiting);
    ASSERT_EQ(before.value("taskStatus").toInt(), 6);

    // The detail's "位置修正" opens the page with the receiver location and the order.
    std::optional<QVariant> result;
    QObject context;
    Navigator::instance()
        .toNamed(QStringLiteral("/correct-location"),
                 {{QStringLiteral("location"), locationOf(before.value("deliveryLocation"))},
                  {QStringLiteral("taskModel"), QVariant::fromValue(taskOf(kWaiting))}})
        .then(&context, [&](const QVariant &value) { result = value; });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/correct-location")));
    auto page = Container::instance().find<app::CorrectLocationController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showMask() && page->markers().size() == 1; }, kWaitMs));
    QTest::qWait(400);
    const plugins::map_view::LatLng start = page->selectedLatLng();
    shot(QStringLiteral("order-pages-01-correct"));
    // The map opened on the receiver location the server has.
    const QVariantMap given = before.value("deliveryLocation").toMap();
    EXPECT_NEAR(start.latitude(), given.value("lat").toDouble(), 1e-9);
    EXPECT_NEAR(start.longitude(), given.value("lng").toDouble(), 1e-9);

    // Drag the map: the pin follows its centre.
    QQuickItem *map = pageItem("map");
    ASSERT_NE(map, nullptr);
    const QPoint centre = map->mapToScene(QPointF(map->width() / 2, map->height() / 2)).toPoint();
    dragMap(centre, QPoint(-80, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(page->selectedLatLng() == start); }, kWaitMs));
    QTest::qWait(300);
    const plugins::map_view::LatLng chosen = page->selectedLatLng();
    EXPECT_EQ(page->markers().first().position, chosen);
    // A drag of a hundred points at zoom 14 moves the point by well under a kilometre.
    EXPECT_NEAR(chosen.latitude(), start.latitude(), 0.01);
    EXPECT_NEAR(chosen.longitude(), start.longitude(), 0.01);
    shot(QStringLiteral("order-pages-02-dragged"));
    tap(pageItem("confirmButton"));
    tap(popupItem("confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_EQ(*result, QVariant(true));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // The detail reloads: the order went back to the counter with the new location.
    const QVariantMap after = detailOf(kWaiting);
    EXPECT_EQ(after.value("taskStatus").toInt(), 0);
    const QVariantMap corrected = after.value("deliveryLocation").toMap();
    EXPECT_EQ(app::CorrectLocationController::locationData(
                  plugins::map_view::LatLng(corrected.value("lat").toDouble(), corrected.value("lng").toDouble())),
              app::CorrectLocationController::locationData(chosen));

    // "查看订单位置": the order's location and the corrected delivery location.
    Navigator::instance().toNamed(QStringLiteral("/order-location-map"),
                                  {{QStringLiteral("location"), locationOf(after.value("orderLocation"))},
                                   {QStringLiteral("finalLocation"), locationOf(after.value("deliveryLocation"))}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/order-location-map")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isHidden(pageItem("cover")); }, kWaitMs));
    QTest::qWait(700);
    shot(QStringLiteral("order-pages-03-location-map"));
    Navigator::instance().back();

    // "更多 ": the delivery log, the correction its last entry.
    Navigator::instance().toNamed(QStringLiteral("/delivery-detail"),
                                  {{QStringLiteral("model"), QVariant::fromValue(taskOf(kWaiting))}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/delivery-detail")));
    auto log = Container::instance().find<app::DeliveryDetailController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log->logs().isEmpty(); }, kWaitMs));
    EXPECT_EQ(log->logs().last().typeName, QStringLiteral("位置修正"));
    QTest::qWait(300);
    shot(QStringLiteral("order-pages-04-log"));
    Navigator::instance().back();

    // A photo of an order with a delivery problem, saved.
    const QVariantList problems = detailOf(900004).value("abnormalList").toList();
    ASSERT_FALSE(problems.isEmpty());
    const QVariantList images = problems.first().toMap().value("imageList").toList();
    ASSERT_EQ(images.size(), 2);
    Navigator::instance().toNamed(QStringLiteral("/slide-photo"),
                                  {{QStringLiteral("images"), images}, {QStringLiteral("index"), 1}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/slide-photo")));
    auto viewer = Container::instance().find<app::SlidePhotoController>();
    EXPECT_EQ(viewer->index(), 1);
    QQuickItem *photoPage = pageItem("page1");
    ASSERT_NE(photoPage, nullptr);
    const QPointer<app::NetworkPhoto> photo = qobject_cast<app::NetworkPhoto *>(
        e2e::pageChild(photoPage, QStringLiteral("photo")));
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return photo && photo->status() == app::NetworkPhoto::Status::Ready; }, kWaitMs));
    ASSERT_NE(photo, nullptr) << "the photo went away while it loaded";
    shot(QStringLiteral("order-pages-05-photo"));
    tap(pageItem("saveButton"));
    ASSERT_TRUE(QTest::qWaitFor([] { return app::OverlayState::instance().toastText() == QStringLiteral("保存成功"); },
                                kWaitMs));
    tap(pageItem("closeButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
}
