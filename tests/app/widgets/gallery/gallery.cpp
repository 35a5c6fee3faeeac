/*
 * Supplies the widget gallery with its QML sections, its JSON fixtures and ways to open the app's
 * dialogs and sheets with sample data. Sections are found by file name in the resources and handed
 * to the host view as initial properties. Fixtures are read from resources, have their relative
 * times turned into seconds, and can then be parsed into app models. The show methods fill in the
 * app's own types and call DialogUtil and its neighbours with callbacks that do nothing. Data that
 * a sheet receives by pointer is kept in statics, so it outlives the call.
 */
#include "gallery.h"

#include "flows/app_update_check.h"
#include "map_view/map_view_channel.h"
#include "pagekit/container.h"
#include "data/models/board_models.h"
#include "data/models/order_models.h"
#include "data/models/people_models.h"
#include "toolkit/binding.h"
#include "toolkit/platform_views.h"
#include "toolkit/plugin_module.h"
#include "toolkit/plugin_registry.h"
#include "services/time_center_service.h"
#include "utils/common_util.h"
#include "widgets/countdown_text.h"
#include "pagekit/navigator.h"
#include "toolkit/media_data.h"
#include "widgets/dialog_util.h"
#include "widgets/select_people_popup_view.h"
#include "widgets/reassign_reason_pick.h"
#include "widgets/vehicle_sheets.h"

#include <QQuickItem>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(GalleryLog, "gallery")

namespace gallery {

namespace {

const QString kSectionsFolder = QStringLiteral(":/qt/qml/Gallery/sections");
const QString kFixturesFolder = QStringLiteral(":/qt/qml/Gallery/fixtures");
const QLatin1String kSectionSuffix(".qml");
const QLatin1String kSectionName("Section");

// Walks arrays and objects recursively and returns a copy in which time strings have become
// numbers. With now = 1000, "now" gives 1000, "now-90" gives 910 and "now+5" gives 1005. The
// pattern is anchored, so a longer text that merely contains "now" stays a string.
QJsonValue resolveTimes(const QJsonValue &value, qint64 now)
{
    static const QRegularExpression relative(QStringLiteral("^now(?:([+-])(\\d+))?$"));
    if (value.isString()) {
        const QRegularExpressionMatch match = relative.match(value.toString());
        if (!match.hasMatch())
            return value;
        // For a bare "now" the capture is empty and converts to 0, which leaves the time
        // unchanged.
        const qint64 offset = match.captured(2).toLongLong();
        return QJsonValue(now + (match.captured(1) == QLatin1String("-") ? -offset : offset));
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(resolveTimes(item, now));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = resolveTimes(it.value(), now);
        return object;
    }
    return value;
}

// Gives every model type the same function signature, so that the parsers fit as plain pointers in
// one table.
template <class Model>
QVariant parsed(const QJsonObject &json)
{
    return QVariant::fromValue(Model::fromJson(json));
}

/// The models fixtures can be read with; one line per model.
const QHash<QString, QVariant (*)(const QJsonObject &)> &modelParsers()
{
    static const QHash<QString, QVariant (*)(const QJsonObject &)> parsers = {
        {QStringLiteral("TaskModel"), &parsed<app::TaskModel>},
        {QStringLiteral("OrderDetail"), &parsed<app::OrderDetail>},
        {QStringLiteral("VehicleStateModel"), &parsed<app::VehicleStateModel>},
        {QStringLiteral("RiderModel"), &parsed<app::RiderModel>},
        {QStringLiteral("UserDetail"), &parsed<app::UserDetail>},
    };
    return parsers;
}

} // namespace

// Repeated calls do nothing, and neither does a call after the app has registered the same view
// type, because the registry is asked first. The registrar is static since its address is handed
// to the module registration.
void registerPlatformViews()
{
    if (toolkit::PlatformViewRegistry::instance().hasViewType(QString::fromLatin1(plugins::map_view::kViewType)))
        return;
    // The module the app loads (bin/plugins): the gallery shows the map view's one build, and a
    // process with the app's registrant as well never holds a second copy of it.
    static toolkit::PluginRegistrar registrar(QStringLiteral("MapViewPlugin"),
                                              &toolkit::Binding::ensureInitialized().platformMessenger());
    toolkit::registerPluginModule(
        &registrar, {QStringLiteral("map_view_module"), {}, {QString::fromLatin1(plugins::map_view::kViewType)}});
}

// Adding a section takes only a resource file whose name ends in "Section.qml"; there is no list
// to keep in step.
QList<Section> sections()
{
    QList<Section> found;
    const QStringList files = QDir(kSectionsFolder).entryList({QStringLiteral("*Section.qml")}, QDir::Files);
    for (const QString &file : files) {
        QString component = file;
        // Cuts 11 characters, the 4 of ".qml" and the 7 of "Section", so "ChipSection.qml" becomes
        // "Chip".
        component.chop(kSectionSuffix.size() + kSectionName.size());
        found.append({component, QUrl(QStringLiteral("qrc") + kSectionsFolder + QLatin1Char('/') + file)});
    }
    // Sorting by the shortened name can differ from file order: "ChipRowSection.qml" comes before
    // "ChipSection.qml", yet "Chip" comes before "ChipRow".
    std::sort(found.begin(), found.end(), [](const Section &a, const Section &b) { return a.component < b.component; });
    return found;
}

// An unknown name yields a section with that name and an empty URL, so callers can test the
// source. Each call scans the folder again.
Section section(const QString &component)
{
    for (const Section &each : sections()) {
        if (each.component == component)
            return each;
    }
    return {component, {}};
}

GalleryHostView::GalleryHostView(QStringList components)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/Gallery/GalleryHost.qml")))
    , m_components(std::move(components))
{
}

// An empty component list selects every section. Otherwise the sections still come in sorted
// order, not in the order requested, and names without a section are dropped.
QVariantMap GalleryHostView::initialProperties() const
{
    QVariantList sources;
    QStringList names;
    for (const Section &each : sections()) {
        if (m_components.isEmpty() || m_components.contains(each.component)) {
            // Both lists grow in the same step, so an index means the same section in each.
            sources.append(each.source);
            names.append(each.component);
        }
    }
    return {{QStringLiteral("sectionSources"), sources}, {QStringLiteral("sectionNames"), names}};
}

// Returns a null value, after a warning, when the resource is missing or does not parse. Times are
// resolved on each load, so loading the same fixture later gives later numbers.
QJsonValue Fixtures::load(const QString &name)
{
    QFile file(kFixturesFolder + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(GalleryLog) << "no fixture" << name;
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(GalleryLog) << "fixture" << name << "is not JSON:" << error.errorString();
        return {};
    }
    const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return resolveTimes(root, nowSeconds());
}

QVariantList Fixtures::models(const QString &type, const QString &name)
{
    // For an unknown type the hash returns a null function pointer, which the next check turns
    // into a warning and an empty list.
    const auto parser = modelParsers().value(type);
    if (!parser) {
        qCWarning(GalleryLog) << "no model" << type << "for fixtures";
        return {};
    }
    const QJsonValue json = load(name);
    // A fixture holding one object is treated as a list of one, so callers get a list either way.
    const QJsonArray entries = json.isArray() ? json.toArray() : QJsonArray{json};
    QVariantList models;
    for (const QJsonValue &entry : entries)
        models.append(parser(entry.toObject()));
    return models;
}

// Prefers the app's time service when the container has one, so that fixture times agree with code
// reading the same clock; otherwise the system clock is used. Both count in seconds.
qint64 Fixtures::nowSeconds()
{
    if (auto clock = pagekit::Container::instance().find<app::TimeCenterService>())
        return clock->currentSeconds();
    return QDateTime::currentSecsSinceEpoch();
}

// Copies only the keys that are present, so a missing one keeps the default of DialogOptions.
// Presence is what counts: an empty title string is still passed on as a title.
void Fixtures::showDialog(const QVariantMap &options)
{
    app::DialogOptions dialog;
    if (options.contains(QStringLiteral("title")))
        dialog.title = options.value(QStringLiteral("title")).toString();
    if (options.contains(QStringLiteral("content")))
        dialog.content = options.value(QStringLiteral("content")).toString();
    if (options.contains(QStringLiteral("cancelBtnTitle")))
        dialog.cancelBtnTitle = options.value(QStringLiteral("cancelBtnTitle")).toString();
    if (options.contains(QStringLiteral("confirmBtnTitle")))
        dialog.confirmBtnTitle = options.value(QStringLiteral("confirmBtnTitle")).toString();
    if (options.contains(QStringLiteral("mainColor")))
        dialog.mainColor = QColor(options.value(QStringLiteral("mainColor")).toString());
    // The element is given by URL alone with an empty property map, so a QML file used here cannot
    // have required properties.
    if (options.contains(QStringLiteral("titleWidget")))
        dialog.titleWidget = app::DialogWidget{options.value(QStringLiteral("titleWidget")).toUrl(), {}};
    if (options.contains(QStringLiteral("contentWidget")))
        dialog.contentWidget = app::DialogWidget{options.value(QStringLiteral("contentWidget")).toUrl(), {}};
    if (options.contains(QStringLiteral("showCancel")))
        dialog.showCancel = options.value(QStringLiteral("showCancel")).toBool();
    app::DialogUtil::showDialog(std::move(dialog));
}

// An empty description and a negative forceUpdate mean "not given" and leave the field as it was
// built. Zero is a real value and is passed on.
void Fixtures::showAppUpdate(const QString &version, const QString &description, int forceUpdate)
{
    app::AppInfoContent offer;
    offer.version = version;
    if (!description.isEmpty())
        offer.description = description;
    if (forceUpdate >= 0)
        offer.forceUpdate = forceUpdate;
    app::AppUpdateCheck::showUpdate(offer);
}

void Fixtures::showCommonSheet(const QStringList &items)
{
    app::DialogUtil::showCommonSheet(items, [](int) {});
}

void Fixtures::showMapSheet()
{
    app::DialogUtil::showMapSheetWith([](app::MapType) {});
}

// Opens the sheet first, because the reason and text can only be set on the view that is then on
// top. If another view is there, nothing is filled in. A negative reason selects none, and an
// empty text leaves the field alone.
void Fixtures::showReassign(const QString &title, const QString &name, int reason, const QString &text)
{
    app::TaskModel task;
    task.title = title;
    app::DialogUtil::showReassign([](const app::AbnormalType &, const QString &) {}, task, name);
    const pagekit::Route *route = pagekit::Navigator::instance().topRoute();
    auto *view = route ? qobject_cast<app::ReassignReasonPickView *>(route->view()) : nullptr;
    if (!view)
        return;
    if (reason >= 0)
        view->state()->choose(reason);
    if (!text.isEmpty() && view->item()) {
        // The search goes through the QObject children at any depth, and a field that is not found
        // is skipped.
        if (auto *field = view->item()->findChild<QQuickItem *>(QStringLiteral("reasonField")))
            field->setProperty("text", text);
    }
}

void Fixtures::showDateSelect(const QString &start, const QString &end)
{
    // An empty or impossible date such as "2024-13-01" becomes no value instead of an invalid
    // QDate, so each end of the range can be left open on its own.
    const auto day = [](const QString &text) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    };
    app::DialogUtil::showDateSelect([](QDate, QDate) {}, {day(start), day(end)});
}

void Fixtures::showDateSelectOne(const QString &day)
{
    // Unlike the range above, a text that does not parse is handed over as an invalid QDate.
    app::DialogUtil::showDateSelectOne(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")), [](QDate) {});
}

void Fixtures::showSelectPeople(const QVariantList &ids)
{
    // The sheet gets a pointer to this list, so it is static. It is filled on the first call only,
    // and later calls reuse the same people.
    static app::ButlersList butlers;
    if (butlers.size() == 0) {
        QList<app::Butlers> people;
        const std::pair<const char *, std::optional<qint64>> entries[] = {
            {"王管家", 1}, {"李管家", 0}, {"赵管家", 3}, {"钱管家", 4}, {"孙管家", std::nullopt},
        };
        // Ids follow the order of the entries, from 501 to 505, so the third person is 503.
        // Callers choose the preselected ids to match.
        qint64 id = 501;
        for (const auto &[name, state] : entries) {
            app::Butlers person;
            person.id = id++;
            person.name = QString::fromUtf8(name);
            // The last entry has no working state at all, which is distinct from the state 0 of
            // the second.
            person.workingState = state;
            people.append(person);
        }
        butlers.replace(people);
    }
    QList<int> preselected;
    for (const QVariant &id : ids)
        preselected.append(id.toInt());
    app::DialogUtil::showSelectPeople([](const QList<app::Butlers> &) {}, &butlers, preselected);
}

// Kind 0 shows the pair of remote-control tiles; any other value shows the password and unlock
// pair.
void Fixtures::showControlSheet(int kind)
{
    const QUrl tile(QStringLiteral("qrc:/qt/qml/Gallery/parts/ControlTile.qml"));
    const auto item = [&tile](const char *label, const char *glyph) {
        return app::DialogWidget{
            tile,
            {{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("glyph"), QString::fromUtf8(glyph)}}};
    };
    if (kind == 0)
        app::DialogUtil::showControlSheet({item("5G遥控", "5G"), item("蓝牙", "BT")}, {true, false}, [](int, bool) {});
    else
        app::DialogUtil::showControlSheet({item("查看密码", "***"), item("远程解锁", "开")}, {true, true},
                                          [](int, bool) {});
}

namespace {

/// The vehicle the gallery's power sheets observe.
app::VehicleObservable &galleryVehicle()
{
    static auto *vehicle = new app::VehicleObservable; // lives until the process ends
    return *vehicle;
}

} // namespace

void Fixtures::showPowerWaiting()
{
    app::VehicleModel on;
    on.openStatus = app::VehicleStatus::Startup;
    // The shared vehicle is set before the sheet opens, so the sheet does not start with the state
    // left by an earlier one.
    galleryVehicle().setVehicle(on);
    app::DialogUtil::showPowerWaiting(&galleryVehicle());
}

// The status is not passed to the sheet but expressed through the fields of the observed vehicle.
// Connecting and Initializing share the same openStatus and differ only in networkStatus, and
// completed adds operateAble to that. A number outside the enum's cases leaves a default vehicle.
void Fixtures::showStartUpProgress(int status)
{
    app::VehicleModel vehicle;
    switch (app::StartUpStatus(status)) {
    case app::StartUpStatus::power_off:
        vehicle.openStatus = app::VehicleStatus::ShutdownInProgress;
        break;
    case app::StartUpStatus::starting:
        vehicle.openStatus = app::VehicleStatus::Shutdown;
        break;
    case app::StartUpStatus::connecting:
        vehicle.openStatus = app::VehicleStatus::Startup;
        break;
    case app::StartUpStatus::Initializing:
        vehicle.openStatus = app::VehicleStatus::Startup;
        vehicle.networkStatus = 1;
        break;
    case app::StartUpStatus::completed:
        vehicle.openStatus = app::VehicleStatus::Startup;
        vehicle.networkStatus = 1;
        vehicle.operateAble = true;
        break;
    }
    galleryVehicle().setVehicle(vehicle);
    app::DialogUtil::showStartUpProgress(&galleryVehicle());
}

// The safe area is set as a pair, so the current top inset is read back and passed along
// unchanged.
void Fixtures::setBottomInset(qreal inset)
{
    toolkit::MediaData::instance().setSafeArea(toolkit::MediaData::instance().topInset(), inset);
}

void Fixtures::showLoading()
{
    app::CommonUtil::showLoading();
}

void Fixtures::dismissLoading()
{
    app::CommonUtil::dismissLoading();
}

// Calls tick directly, so a count of 5 moves the state on by five ticks at once without waiting
// for a timer. An object of another type casts to null and ends the loop before its first step, as
// does a count of zero or less.
void Fixtures::advanceCountdown(QObject *countdownState, int seconds)
{
    auto *state = qobject_cast<app::CountdownTextState *>(countdownState);
    for (int i = 0; state && i < seconds; ++i)
        state->tick();
}

} // namespace gallery
