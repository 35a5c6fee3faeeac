#pragma once

// The vehicle manager's trip pages end to end: the way in through the home's "mine" tab.
#include "e2e_fixture.h"

#include "modules/travel_record/views/travel_record_view.h"

#include <QJsonArray>
#include <QJsonObject>

namespace e2e {

class TripPagesE2E : public AppE2E
{
protected:
    /// Logs in as the vehicle manager and opens 行程记录 from the "mine" tab; waits for the
    /// first page of trips. The page's controller is held for the test's waits (support/ui_steps.h,
    /// Held): the test asserts stillThere(), which fails saying why when the page did not open.
    Held<app::TravelRecordController> openTripRecords()
    {
        using Records = Held<app::TravelRecordController>;
        const QString name = QStringLiteral("controller of 行程记录");
        logIn("13800000002", QStringLiteral("/TenantModeTabView"));
        if (HasFatalFailure())
            return Records::missing(name, QStringLiteral("the login failed"));
        tap(pageItem("tabItem1"));
        QQuickItem *row = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (row = pageItem("travelRecordRow")) && row->isVisible(); }, kWaitMs));
        tap(row);
        if (!waitForRoute(QStringLiteral("/TravelRecordView")))
            return Records::missing(name, QStringLiteral("the page on top is ") + Navigator::instance().currentRoute());
        const auto records = topController<app::TravelRecordView>();
        EXPECT_TRUE(waitUntil(
            records, [&] { return records->records().size() == 20; }, kWaitMs));
        return records;
    }
};

} // namespace e2e
