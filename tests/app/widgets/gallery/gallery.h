#pragma once

// The component gallery: one QML section file per view component of the app's kit, shown on a
// host page that the navigator pushes like any page. The gallery test renders each section to a
// PNG under a pinned clock; tools/widget-gallery shows them all with a running clock.
//
// Adding a component: write sections/<Component>Section.qml (root GallerySection, a few
// GalleryCase children with representative data) and list it in this folder's CMakeLists.txt.
// Data too big to write inline goes to fixtures/<name>.json, read with Fixtures.load() and given
// to the real model through a Fixtures method.
#include "pagekit/view.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace gallery {

/// The instant the gallery's clock shows in renders: 2026-12-16 10:00:00 (UTC+8), in ms.
inline constexpr qint64 kGalleryEpochMs = 1'797'386'400'000;

/// One section of the gallery: the component it shows and its QML file.
struct Section
{
    QString component;
    QUrl source;
};

/// Every section in the gallery module, ordered by component name.
[[nodiscard]] QList<Section> sections();
/// Registers the native platform views the sections show (the map view, from the module the app
/// loads at its first use), unless the process registered them already.
void registerPlatformViews();
/// The section of `component` (an empty source when there is none).
[[nodiscard]] Section section(const QString &component);

/// The host page: the given sections one below the other on a light page (all of them when
/// `components` is empty). Pushed on the navigator like any page: Navigator::to(...).
class GalleryHostView : public pagekit::View
{
    Q_OBJECT
public:
    explicit GalleryHostView(QStringList components = {});
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    QStringList m_components;
};

/// Sections' access to fixtures and to the app's openers of dialogs and sheets.
class Fixtures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    /// The JSON of fixtures/<name>.json. String values "now", "now+N" and "now-N" become epoch
    /// seconds relative to the app clock's present second, so that a fixture reads the same under
    /// the pinned clock of the renders and under a running one.
    Q_INVOKABLE static QJsonValue load(const QString &name);

    /// The entries of fixtures/<name>.json (an array, or one object) parsed by the app's model
    /// `type` ("TaskModel", "VehicleStateModel", "RiderModel", ...), as values QML reads like
    /// the pages do: `task.planFinishTime`.
    Q_INVOKABLE static QVariantList models(const QString &type, const QString &name);

    /// The app clock's present second (the system clock when no app clock is registered).
    Q_INVOKABLE static qint64 nowSeconds();

    /// Lets `seconds` seconds pass on a CountdownText's state at once (the sentence at 0).
    Q_INVOKABLE static void advanceCountdown(QObject *countdownState, int seconds);

    // --- the app's dialogs and sheets, opened over the host page -------------------------
    /// The confirm dialog with the options in `options` (keys as DialogOptions' fields; the
    /// colour as a string, title and content widgets as the URL of a QML file; the buttons only
    /// close the dialog).
    Q_INVOKABLE static void showDialog(const QVariantMap &options);
    Q_INVOKABLE static void showCommonSheet(const QStringList &items);
    Q_INVOKABLE static void showMapSheet();
    /// The re-dispatch reason sheet for an order titled `title` going to `name`; with `reason`
    /// 0-7 that reason chosen, with `text` typed into the field.
    Q_INVOKABLE static void showReassign(const QString &title, const QString &name, int reason = -1,
                                         const QString &text = {});
    /// The range date sheet preset with `start` and `end` ("yyyy-MM-dd"; "" for today).
    Q_INVOKABLE static void showDateSelect(const QString &start, const QString &end);
    /// The single-day date sheet with `day` ("yyyy-MM-dd") chosen.
    Q_INVOKABLE static void showDateSelectOne(const QString &day);
    /// The people picker over five butlers (ids 501-505), those in `ids` ticked.
    Q_INVOKABLE static void showSelectPeople(const QVariantList &ids);
    /// The control-choice sheet: kind 0 the remote-control tiles "5G遥控" and "蓝牙" (the
    /// latter in the disabled colour), kind 1 the cargo-box tiles "查看密码" and "远程解锁".
    Q_INVOKABLE static void showControlSheet(int kind);
    /// The power-off waiting sheet (a vehicle that is on).
    Q_INVOKABLE static void showPowerWaiting();
    /// The app-update dialog offering `version` (forceUpdate: -1 leaves it out).
    Q_INVOKABLE static void showAppUpdate(const QString &version, const QString &description, int forceUpdate);
    /// The start-up progress sheet over a vehicle at StartUpStatus `status` (0-4).
    Q_INVOKABLE static void showStartUpProgress(int status);
    /// The bottom safe-area inset in points (0 on a desktop).
    Q_INVOKABLE static void setBottomInset(qreal inset);
    Q_INVOKABLE static void showLoading();
    Q_INVOKABLE static void dismissLoading();
};

} // namespace gallery
