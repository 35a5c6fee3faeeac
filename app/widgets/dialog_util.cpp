#include "widgets/dialog_util.h"

#include "pagekit/navigator.h"
#include "widgets/common_sheets.h"
#include "widgets/confirm_dialog.h"

#include <QLoggingCategory>

#include <chrono>

Q_LOGGING_CATEGORY(DialogUtilLog, "app.dialog")

namespace app {

namespace {

// The map chooser shows at once.
constexpr auto kMapSheetTransition = std::chrono::milliseconds(1);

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

void DialogUtil::showDialog(DialogOptions options)
{
    qCDebug(DialogUtilLog) << "confirm dialog" << options.title.value_or(QString());
    pagekit::Navigator::instance().dialog(
        [options = std::move(options)] { return std::make_unique<ConfirmDialogView>(options); });
}

void DialogUtil::showCommonSheet(const QStringList &items, std::function<void(int)> onChosen)
{
    pagekit::RouteOptions options;
    options.scrollControlled = true;
    pagekit::Navigator::instance().bottomSheet(
        [items, onChosen = std::move(onChosen)] {
            return std::make_unique<CommonSheetView>(items, onChosen);
        },
        options);
}

void DialogUtil::showMapSheetWith(std::function<void(MapType)> onChosen)
{
    pagekit::RouteOptions options;
    options.duration = kMapSheetTransition;
    pagekit::Navigator::instance().bottomSheet(
        [onChosen = std::move(onChosen)] { return std::make_unique<MapSheetView>(onChosen); },
        options);
}

} // namespace app
