#pragma once

#include "modules/attendance_record/controllers/attendance_record_controller.h"
#include "pagekit/view.h"

namespace app {

/// The AttendanceRecord page; a placeholder that shows the page's name until the page is built.
class AttendanceRecordView : public pagekit::PageView<AttendanceRecordController>
{
    Q_OBJECT
public:
    AttendanceRecordView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
