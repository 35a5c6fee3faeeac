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
    /// first page of trips.
    app::TravelRecordController *openTripRecords()
    {
        logIn("13800000002", QStringLiteral("/TenantModeTabView"));
        if (HasFatalFailure())
            return nullptr;
        tap(pageItem("tabItem1"));
        QQuickItem *row = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (row = pageItem("travelRecordRow")) && row->isVisible(); }, kWaitMs));
        tap(row);
        if (!waitForRoute(QStringLiteral("/TravelRecordView")))
            return nullptr;
        auto *view = qobject_cast<app::TravelRecordView *>(Navigator::instance().topRoute()->view());
        if (!view)
            return nullptr;
        auto *records = view->controller();
        EXPECT_TRUE(QTest::qWaitFor([&] { return records->records().size() == 20; }, kWaitMs));
        return records;
    }
};

} // namespace e2e
