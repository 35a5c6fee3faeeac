#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace pagekit {
class Route;
}

namespace app {

/// The map app picked in the map-app chooser.
enum class MapType { amap, baidu };

/// "MapType.amap" / "MapType.baidu".
[[nodiscard]] QString mapTypeName(MapType type);

/// The step of a vehicle's start-up that the progress sheet shows, in order (compared by
/// position): switching off or unknown, "开机" under way, "联网" under way, "模块" under way,
/// all done. Text form: startUpStatusName (vehicle_sheets.h).
enum class StartUpStatus { power_off, starting, connecting, Initializing, completed };

class AbnormalType;
class Butlers;
class ButlersList;
class TaskModel;
class VehicleObservable;

/// The range chosen when the range date sheet opens; a missing day is today.
struct DateRangePreset
{
    std::optional<QDate> start;
    std::optional<QDate> end;
};

/// A view element shown in a dialog's title or content place: a QML file and the properties its
/// root object is created with (required properties included). Values may be QObject pointers,
/// e.g. {"controller": QVariant::fromValue(myController)}; the file is loaded in the navigator's
/// engine, so it can `import App` and read the controller's properties and call its methods.
struct DialogWidget
{
    QUrl source;
    QVariantMap properties;
};

/// The named arguments of DialogUtil::showDialog; every one is optional.
struct DialogOptions
{
    static constexpr QRgb kDefaultMainColor = 0xFF0855F2;

    std::optional<QString> title;
    /// Shown in the title's place; `title` is then not shown.
    std::optional<DialogWidget> titleWidget;
    std::optional<QString> content;
    /// Shown in the content's place; `content` is then not shown.
    std::optional<DialogWidget> contentWidget;
    QString cancelBtnTitle = QStringLiteral("取消");
    QString confirmBtnTitle = QStringLiteral("确认");
    /// Outline and label of the cancel button, fill of the confirm button, colour of the content.
    QColor mainColor = QColor::fromRgba(kDefaultMainColor);
    bool showCancel = true;
    /// Whether a confirm tap closes the dialog after onConfirm has run.
    bool autoBack = true;
    /// Runs on a cancel tap instead of closing the dialog (empty: the tap closes it).
    std::function<void()> onCancel;
    /// Runs on a confirm tap (empty: the tap only closes the dialog).
    std::function<void()> onConfirm;
};

/// Opens the app's shared confirm dialog and common bottom sheets on the navigator. Every
/// operation builds its dialog or sheet afresh, pushes it and returns at once; what the user
/// chooses reaches the caller only through the callbacks. A page hands its callbacks in bound to
/// itself with pagekit::guarded(this, ...): a choice that comes after the page has closed is
/// dropped, so no callback needs to ask whether its page is still open.
///
///   DialogUtil::showDialog({.title = u"提示"_s, .content = u"确认删除?"_s,
///                           .onConfirm = pagekit::guarded(this, [this] { remove(); })});
class DialogUtil
{
public:
    DialogUtil() = delete;

    /// The confirm dialog: optional title and content boxes above a row of cancel and confirm.
    /// Returns its route, by which its opener may close exactly this dialog later (null when the
    /// push was deferred behind a route being built).
    static QPointer<pagekit::Route> showDialog(DialogOptions options = {});
    /// A sheet of text rows and "取消"; a row tap closes the sheet, then calls `onChosen` with
    /// the row's index.
    static void showCommonSheet(const QStringList &items, std::function<void(int)> onChosen);
    /// The map-app chooser; a choice calls `onChosen` and leaves the sheet open.
    static void showMapSheetWith(std::function<void(MapType)> onChosen);
    /// The re-dispatch reason sheet for `task` going to `assigneeName`. Its confirm calls
    /// `onChosen` with the reason and the text ("" when none) and leaves the sheet open: the
    /// caller closes it, by the route returned (null when the push was deferred behind a route
    /// being built).
    static QPointer<pagekit::Route> showReassign(std::function<void(const AbnormalType &, const QString &)> onChosen,
                                                 const TaskModel &task, const QString &assigneeName);
    /// The people picker over `all` (the caller's list, read afresh while the sheet shows), the
    /// entries with an id in `preselectedIds` ticked. "确定" closes the sheet, then calls
    /// `onConfirm` with the ticked butlers in tick order; any other close calls nothing.
    static void showSelectPeople(std::function<void(const QList<Butlers> &)> onConfirm, ButlersList *all,
                                 const QList<int> &preselectedIds);
    /// The range date sheet: the 90 days before today through today selectable, `preset`
    /// chosen. Its confirm calls `onConfirm` with start and end, then closes the sheet.
    static void showDateSelect(std::function<void(QDate start, QDate end)> onConfirm, DateRangePreset preset = {});
    /// The single-day date sheet: today − 90 days through today + 6 days selectable, `initial`
    /// chosen (an invalid date: none). Its confirm calls `onConfirm` with the day, then closes.
    static void showDateSelectOne(QDate initial, std::function<void(QDate day)> onConfirm);

    // --- the vehicle page's sheets ------------------------------------------------------
    /// One row of square tiles (each item's view element; `enabled` only colours them) above
    /// "取消". A tap or a long press on tile i closes the sheet, then calls `onTap(i, longPress)`.
    static void showControlSheet(const QList<DialogWidget> &items, const QList<bool> &enabled,
                                 std::function<void(int index, bool longPress)> onTap);
    /// Right after a power request: a vehicle that is on or switching off gets the waiting sheet
    /// "车辆关机中，请等待"; one that is off, switching on or of unknown state gets the start-up
    /// progress sheet following `vehicle`. Returns the sheet's route (null when nothing was
    /// pushed, or the push was deferred behind a route being built), so that the page that
    /// asked can close that sheet and no other.
    static QPointer<pagekit::Route> showPowerWaiting(VehicleObservable *vehicle);
    /// The start-up progress sheet, following `vehicle` while it is open; returns its route as
    /// showPowerWaiting does.
    static QPointer<pagekit::Route> showStartUpProgress(VehicleObservable *vehicle);
    /// The colour of step `position` (1 to 3) at `status`: grey ahead, primary under way,
    /// dark once done.
    [[nodiscard]] static QColor getCurrentColorWithCurrentPosition(StartUpStatus status, int position);
};

} // namespace app
