#pragma once

// The day range of the vehicle manager's trip pages (records, filter, statistics): days travel
// as "yyyy-MM-dd" texts and are picked with the UI kit's range picker.
#include "pagekit/controller.h"
#include "pagekit/guarded.h"
#include "widgets/dialog_util.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>

namespace app::trip_days {

inline const QString kFormat = QStringLiteral("yyyy-MM-dd");

/// The day of a "yyyy-MM-dd" text; today when it does not parse.
inline QDate dayOrToday(const QString &text)
{
    const QDate day = QDate::fromString(text, kFormat);
    return day.isValid() ? day : QDate::currentDate();
}

/// Opens the range picker preset with `start` and `end` (each today when it does not parse);
/// a confirmed range reaches `picked` (an end not picked is the start) while `page` is open.
inline void pickRange(pagekit::Controller *page, const QString &start, const QString &end,
                      std::function<void(const QDate &start, const QDate &end)> picked)
{
    DialogUtil::showDateSelect(pagekit::guarded(page,
                                                [picked = std::move(picked)](QDate from, QDate to) {
                                                    if (from.isValid())
                                                        picked(from, to.isValid() ? to : from);
                                                }),
                               {.start = dayOrToday(start), .end = dayOrToday(end)});
}

} // namespace app::trip_days
