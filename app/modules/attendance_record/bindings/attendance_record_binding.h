#pragma once

#include "modules/attendance_record/controllers/attendance_record_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the AttendanceRecord page's controller lazily for the route table.
class AttendanceRecordBinding : public pagekit::LazyBinding<AttendanceRecordController>
{
};

} // namespace app
