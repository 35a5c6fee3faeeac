#pragma once

#include "../scan_orders/scan_orders_fixture.h"

#include "data/models/order_models.h"
#include "support/page_scene.h"
#include "support/qml_warning_collector.h"

namespace orderpagestest {

/// The order pages in a window as the app root shows them, over a page to return to, against a
/// fake API server; QML warnings fail the test.
class OrderPagesFixture : public scanorderstest::ScanOrdersFixture
{
protected:
    void SetUp() override
    {
        ScanOrdersFixture::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::OverlayState::instance().toastVisible(); }, kWaitMs));
        warnings = std::make_unique<QmlWarningCollector>();
        const QString error = scene.show(375, 812);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void TearDown() override
    {
        pagekit::Navigator::instance().reset();
        QTest::qWait(50);
        scene.root.reset();
        QStringList qmlWarnings;
        for (const QString &w : warnings->warnings())
            if (w.contains(QLatin1String(".qml")))
                qmlWarnings.append(w);
        warnings.reset();
        EXPECT_EQ(qmlWarnings, QStringList());
        ScanOrdersFixture::TearDown();
    }

    static app::TaskModel task(qint64 id)
    {
        return app::TaskModel::fromJson(QJsonObject{{"id", id}, {"serial", "WJ2026121600" + QString::number(id % 100)}});
    }

    static QVariant location(double lat, double lng)
    {
        return QVariant::fromValue(app::Location::fromJson(QJsonObject{{"lat", lat}, {"lng", lng}}));
    }

    QQuickItem *find(const char *name) const
    {
        return starttest::findItem(pagekit::Navigator::instance().topRoute()->view()->item(), QString::fromLatin1(name));
    }

    void tap(QQuickItem *item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(&scene.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QImage render(const QString &name) { return scene.render(QStringLiteral("order_pages"), name); }

    apptest::PageScene scene;
    std::unique_ptr<QmlWarningCollector> warnings;
};

} // namespace orderpagestest
