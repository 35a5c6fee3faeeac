#pragma once

#include "modules/attendance_record/controllers/attendance_record_controller.h"
#include "pagekit/view.h"

namespace app {

/// The attendance record page; its view tree is AttendanceRecordView.qml.
class AttendanceRecordView : public pagekit::PageView<AttendanceRecordController>
{
    Q_OBJECT
public:
    AttendanceRecordView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/attendance_record/views/AttendanceRecordView.qml")))
    {
    }
};

} // namespace app
