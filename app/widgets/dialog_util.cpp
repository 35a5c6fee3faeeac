/*
 * Opens the app's dialogs and bottom sheets on the shared navigator. The arguments travel by value
 * in a builder lambda that makes the view when the navigator runs it, which may be after the
 * caller has returned; objects owned elsewhere are held through a QPointer. Functions that return
 * a route note the stack depth before the push and compare it afterwards, so their callers get
 * null when the push has not taken place yet. Both date functions fill in picker options and share
 * one push helper.
 */
#include "widgets/dialog_util.h"

#include "pagekit/navigator.h"
#include "widgets/common_sheets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/date_picker_view.h"
#include "widgets/reassign_reason_pick.h"
#include "widgets/select_people_popup_view.h"
#include "widgets/vehicle_sheets.h"

#include <QLoggingCategory>

#include <chrono>

Q_LOGGING_CATEGORY(DialogUtilLog, "app.dialog")

namespace app {

namespace {

// The map chooser shows at once.
constexpr auto kMapSheetTransition = std::chrono::milliseconds(1);

// The date sheets' white boxes, as parts of the screen height.
constexpr qreal kRangeDateBox = 0.81;
constexpr qreal kSingleDateBox = 0.8;
// The single-day sheet offers 90 days back and 6 days ahead.
constexpr qint64 kSingleDayBackSeconds = 7'776'000;
// Both spans are whole days of 86,400 seconds: 90 × 86,400 = 7,776,000 and 6 × 86,400 = 518,400.
constexpr qint64 kSingleDayAheadSeconds = 518'400;

void pushDatePicker(DatePickerOptions options)
{
    pagekit::RouteOptions route;
    route.scrollControlled = true;
    // The captured options are const inside the lambda, so the view receives a copy and the
    // builder keeps its own intact.
    pagekit::Navigator::instance().bottomSheet(
        [options = std::move(options)] { return std::make_unique<DatePickerView>(options); }, route);
}

/// The waiting and progress sheets close only by their icon or a navigator back.
pagekit::RouteOptions powerSheetOptions()
{
    pagekit::RouteOptions options;
    options.scrollControlled = true;
    options.barrierDismissible = false;
    options.enableDrag = false;
    return options;
}

/// The route just pushed when it is on top, one deeper than `depth` and of `kind`; null when
/// the push was deferred.
QPointer<pagekit::Route> pushedOnTop(int depth, pagekit::Route::Kind kind)
{
    // With a depth of 2 before the push, the route is returned only if the depth is now 3 and the
    // top route has the expected kind. Checking both keeps a caller from getting hold of a route
    // that was already there, which it might then close by mistake. The QPointer turns null by
    // itself once the route is destroyed.
    auto &navigator = pagekit::Navigator::instance();
    pagekit::Route *top = navigator.topRoute();
    if (navigator.depth() == depth + 1 && top && top->kind() == kind)
        return top;
    return nullptr;
}

} // namespace

QString mapTypeName(MapType type)
{
    switch (type) {
    case MapType::amap:
        return QStringLiteral("MapType.amap");
    case MapType::baidu:
        return QStringLiteral("MapType.baidu");
    }
    return {};
}

QPointer<pagekit::Route> DialogUtil::showDialog(DialogOptions options)
{
    qCDebug(DialogUtilLog) << "confirm dialog" << options.title.value_or(QString());
    auto &navigator = pagekit::Navigator::instance();
    // Must be read before the push, since pushedOnTop() looks for a stack exactly one deeper than
    // this.
    const int depth = navigator.depth();
    navigator.dialog([options = std::move(options)] { return std::make_unique<ConfirmDialogView>(options); });
    return pushedOnTop(depth, pagekit::Route::Kind::Dialog);
}

void DialogUtil::showCommonSheet(const QStringList &items, std::function<void(int)> onChosen)
{
    pagekit::RouteOptions options;
    options.scrollControlled = true;
    pagekit::Navigator::instance().bottomSheet(
        [items, onChosen = std::move(onChosen)] { return std::make_unique<CommonSheetView>(items, onChosen); },
        options);
}

void DialogUtil::showMapSheetWith(std::function<void(MapType)> onChosen)
{
    pagekit::RouteOptions options;
    options.duration = kMapSheetTransition;
    pagekit::Navigator::instance().bottomSheet(
        [onChosen = std::move(onChosen)] { return std::make_unique<MapSheetView>(onChosen); }, options);
}

QPointer<pagekit::Route> DialogUtil::showReassign(std::function<void(const AbnormalType &, const QString &)> onChosen,
                                                  const TaskModel &task, const QString &assigneeName)
{
    pagekit::RouteOptions options;
    options.scrollControlled = true;
    auto &navigator = pagekit::Navigator::instance();
    const int depth = navigator.depth();
    // The task and the name arrive as references that may be gone by the time a deferred push runs
    // the builder, so the lambda keeps copies of both.
    navigator.bottomSheet(
        [onChosen = std::move(onChosen), task, assigneeName] {
            return std::make_unique<ReassignReasonPickView>(onChosen, task, assigneeName);
        },
        options);
    return pushedOnTop(depth, pagekit::Route::Kind::BottomSheet);
}

void DialogUtil::showSelectPeople(std::function<void(const QList<Butlers> &)> onConfirm, ButlersList *all,
                                  const QList<int> &preselectedIds)
{
    // The list belongs to the caller. If it is destroyed before the builder runs, the view is
    // handed null instead of a dangling pointer.
    QPointer<ButlersList> list(all);
    pagekit::Navigator::instance().bottomSheet([onConfirm = std::move(onConfirm), list, preselectedIds] {
        return std::make_unique<SelectPeoplePopupView>(onConfirm, list.data(), preselectedIds);
    });
}

void DialogUtil::showDateSelect(std::function<void(QDate, QDate)> onConfirm, DateRangePreset preset)
{
    // Today comes from the app clock, not directly from the system clock, so that the default
    // range agrees with the time the rest of the picker uses.
    const QDate today = DatePickerView::appNow().date();
    DatePickerOptions options;
    options.calendar.mode = CalendarController::Mode::range;
    // Each end falls back on its own: a preset with only a start of 3 March, opened on 10 March,
    // gives 3 to 10 March. Without any preset the range is today alone.
    options.calendar.initialDay = preset.start.value_or(today);
    options.calendar.initialEndDay = preset.end.value_or(today);
    // The picker calls this before it goes back, so the sheet is still open while the callback
    // runs.
    options.onRangeConfirm = std::move(onConfirm);
    options.boxHeightRatio = kRangeDateBox;
    pushDatePicker(std::move(options));
}

void DialogUtil::showDateSelectOne(QDate initial, std::function<void(QDate)> onConfirm)
{
    // Read once so that both bounds are measured from the same moment, even if midnight passes in
    // between.
    const QDateTime now = DatePickerView::appNow();
    DatePickerOptions options;
    options.calendar.mode = CalendarController::Mode::single;
    // The seconds are taken off the full date and time and only then cut to a day: at noon on 10
    // June the first day is 12 March and the last 16 June.
    options.calendar.firstDay = now.addSecs(-kSingleDayBackSeconds).date();
    options.calendar.lastDay = now.addSecs(kSingleDayAheadSeconds).date();
    // An invalid date means no preference and leaves the calendar's own default for the opening
    // day in place.
    if (initial.isValid())
        options.calendar.initialDay = initial;
    options.onDayConfirm = std::move(onConfirm);
    options.boxHeightRatio = kSingleDateBox;
    pushDatePicker(std::move(options));
}

void DialogUtil::showControlSheet(const QList<DialogWidget> &items, const QList<bool> &enabled,
                                  std::function<void(int, bool)> onTap)
{
    pagekit::RouteOptions options;
    options.scrollControlled = true;
    // The sheet gets the items and their enabled flags as they are at this call; entries the
    // caller adds or flips in its own lists later do not reach it.
    pagekit::Navigator::instance().bottomSheet(
        [items, enabled, onTap = std::move(onTap)] {
            return std::make_unique<ControlSheetView>(items, enabled, onTap);
        },
        options);
}

QPointer<pagekit::Route> DialogUtil::showPowerWaiting(VehicleObservable *vehicle)
{
    // Has to come first, because the status is read through the pointer just below. Callers get
    // the same null as for a deferred push.
    if (!vehicle) {
        qCWarning(DialogUtilLog) << "power waiting sheet without a vehicle";
        return nullptr;
    }
    // The sheet is picked once, from the status at this moment. Only a start-up or shutdown
    // already under way gets the plain waiting sheet, which takes no vehicle; other states go to
    // the progress sheet.
    const auto status = vehicle->vehicle().openStatus;
    // A vehicle without a power state follows the start-up sheet too (it derives power_off and
    // moves on with the reloads), rather than showing nothing after the request.
    if (status != VehicleStatus::Startup && status != VehicleStatus::ShutdownInProgress)
        return showStartUpProgress(vehicle);
    qCDebug(DialogUtilLog) << "power waiting sheet";
    auto &navigator = pagekit::Navigator::instance();
    const int depth = navigator.depth();
    navigator.bottomSheet([] { return std::make_unique<PowerWaitingView>(); }, powerSheetOptions());
    return pushedOnTop(depth, pagekit::Route::Kind::BottomSheet);
}

QPointer<pagekit::Route> DialogUtil::showStartUpProgress(VehicleObservable *vehicle)
{
    qCDebug(DialogUtilLog) << "start-up progress sheet";
    // Guards the time between this call and the builder's run: a vehicle deleted in between
    // reaches the view as null.
    QPointer<VehicleObservable> source(vehicle);
    auto &navigator = pagekit::Navigator::instance();
    const int depth = navigator.depth();
    navigator.bottomSheet([source] { return std::make_unique<StartUpProgressView>(source.data()); },
                          powerSheetOptions());
    return pushedOnTop(depth, pagekit::Route::Kind::BottomSheet);
}

} // namespace app
