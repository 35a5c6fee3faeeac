#pragma once

#include "../vehicle_tools/vehicle_tools_fixture.h"

#include "services/time_center_service.h"

#include <QJsonArray>

namespace attendancetest {

using namespace std::chrono_literals;

/// 2026-12-16 10:00 in Asia/Shanghai, the app clock of these tests.
inline constexpr qint64 kNowMs = 1'797'386'400'000;

/// The shift and attendance pages against a fake API server, under a pinned app clock, with
/// the route table in place and a logged-in user.
class StaffAttendanceFixture : public vehicletoolstest::VehicleToolsFixture
{
protected:
    void SetUp() override
    {
        VehicleToolsFixture::SetUp();
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->setMicrosClock([] { return kNowMs * 1000; });
        clock->init();
        pagekit::Container::instance().put<app::TimeCenterService>(std::move(clock),
                                                                   pagekit::Container::Scope::Permanent);
    }

    /// The requests that reached `path`, as their raw query texts.
    QStringList queriesOf(const QString &path) const
    {
        QStringList out;
        for (const FakeHttpRequest &request : server.requests()) {
            if (request.path == path)
                out.append(QString::fromUtf8(request.rawQuery));
        }
        return out;
    }
};

} // namespace attendancetest
