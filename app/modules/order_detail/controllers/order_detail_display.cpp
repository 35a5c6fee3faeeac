/*
 * Turns an order, its detail and the page's flags into the rows, headers, cargo lines and buttons
 * the page draws. The functions keep no state between calls, so the result depends on the
 * arguments alone and has to be asked for again after a change. Most rows hang on an optional
 * field: present means a row, absent means none. Rows and headers are built as typed structs first
 * and flattened by toMap() for QML, where optionals become plain values.
 */
#include "modules/order_detail/controllers/order_detail_display.h"

#include "data/view_models/order_list_model.h"
#include "utils/common_util.h"
#include "utils/date_util.h"

namespace app {

namespace {

QString textOf(const OptText &text)
{
    return text.value_or(QString());
}

/// The first of the two names that is present, and the first of the two numbers.
std::pair<OptText, OptText> personOf(const OptText &name, const OptText &mobile, const OptText &otherName,
                                     const OptText &otherMobile)
{
    return {name ? name : otherName, mobile ? mobile : otherMobile};
}

// The name stays optional in tailStr, so a step without a person has no tail area, while the call
// fields fall back to empty text. An empty number in turn switches the call off.
DetailRow stepRow(const QString &label, qint64 time, const OptText &name, const OptText &mobile)
{
    DetailRow row{label, OrderDetailDisplay::timeText(time)};
    row.tailStr = name;
    row.callName = textOf(name);
    row.callMobile = textOf(mobile);
    return row;
}

} // namespace

QVariantMap DetailRow::toMap() const
{
    // tailStr is "" both for an absent tail and for an empty one; hasTail is what tells them apart
    // in QML.
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("showCopy"), showCopy},
            {QStringLiteral("hasTail"), tailStr.has_value()},
            {QStringLiteral("tailStr"), tailStr.value_or(QString())},
            {QStringLiteral("hasTailAction"), hasTailAction()},
            {QStringLiteral("callName"), callName},
            {QStringLiteral("callMobile"), callMobile}};
}

QVariantMap DetailBlockHeader::toMap() const
{
    return {{QStringLiteral("icon"), icon},
            {QStringLiteral("title"), title},
            {QStringLiteral("outsideTag"), outsideTag},
            {QStringLiteral("showMore"), showMore},
            {QStringLiteral("content"), content},
            {QStringLiteral("contentLong"), contentLong}};
}

bool OrderDetailDisplay::isPackage(const TaskModel &task)
{
    return task.originType == kPackageOriginType;
}

QStringList OrderDetailDisplay::packageTags(const TaskModel &task)
{
    // These two figures only decide whether there are tags. The printed numbers come from the
    // extension and read 0 where it, or the field, is absent: 3 packages and no order count give
    // "包裹 3箱 0单".
    if (!task.cargoNum || !task.cargoWeight)
        return {};
    const std::optional<OrderExtension> &extension = task.extension;
    const qint64 packages = extension ? extension->packageCount.value_or(0) : 0;
    const qint64 orders = extension ? extension->orderCount.value_or(0) : 0;
    return {QStringLiteral("包裹 %1箱 %2单").arg(packages).arg(orders),
            CommonUtil::oneLine(OrderListModel::shortVehicleName(textOf(task.vehicleName))) + QStringLiteral("车")};
}

QVariantList OrderDetailDisplay::cargoLines(const OrderDetail &detail)
{
    QVariantList lines;
    for (const Goods &goods : detail.cargoList.value_or(QList<Goods>{})) {
        // An absent quantity counts as one: no cargoNum with the unit "箱" gives "x1 箱".
        lines.append(QVariantMap{{QStringLiteral("name"), textOf(goods.cargoName)},
                                 {QStringLiteral("spec"), textOf(goods.cargoSpec)},
                                 {QStringLiteral("count"), QStringLiteral("x%1 %2")
                                                               .arg(goods.cargoNum.value_or(1))
                                                               .arg(CommonUtil::oneLine(textOf(goods.cargoUnit)))}});
    }
    return lines;
}

QString OrderDetailDisplay::foldText(const OrderDetail &detail, bool folded)
{
    // An absent list counts as zero lines, so it gets no fold text, just like a list of one.
    const qsizetype lines = detail.cargoList ? detail.cargoList->size() : 0;
    if (lines < 2)
        return {};
    // One line is left out of the hidden count: four lines give "还有3种商品" when folded.
    return folded ? QStringLiteral("还有%1种商品").arg(lines - 1) : QStringLiteral("收起");
}

QString OrderDetailDisplay::timeText(qint64 seconds)
{
    // The models hold seconds and the formatter takes milliseconds. The product is computed in 64
    // bits, so present-day times do not overflow.
    return DateUtil::formatDateMs(seconds * 1000);
}

// Number and remark get a row even when their text is empty; each later row appears only when its
// value is present. The order of the appends is the order on the page.
QList<DetailRow> OrderDetailDisplay::commonRows(const TaskModel &task, const OrderDetail &detail)
{
    QList<DetailRow> rows;
    DetailRow number{QStringLiteral("单号"), textOf(task.serial)};
    number.showCopy = true;
    rows.append(number);
    rows.append({QStringLiteral("备注"), textOf(task.remark)});
    if (detail.community)
        rows.append({QStringLiteral("社区"), *detail.community});
    if (detail.stationName)
        rows.append({QStringLiteral("站点"), *detail.stationName});
    // A package skips this row even when the time is set. The latest departure and arrival below
    // come from the order's extension instead and do not depend on the package check.
    if (detail.planFinishTime && !isPackage(task))
        rows.append({QStringLiteral("预计"), timeText(*detail.planFinishTime)});
    if (task.extension && task.extension->plannedLeaveTime)
        rows.append({QStringLiteral("最晚出发"), timeText(*task.extension->plannedLeaveTime)});
    if (task.extension && task.extension->plannedArriveTime)
        rows.append({QStringLiteral("最晚到站"), timeText(*task.extension->plannedArriveTime)});
    if (detail.scheduleTime)
        rows.append({QStringLiteral("分单"), timeText(*detail.scheduleTime)});
    return rows;
}

// The steps follow the fixed order of the code and are not sorted by time. A step counts as done
// when its time is present, whoever carried it out.
QList<DetailRow> OrderDetailDisplay::deliveryRows(const OrderDetail &detail)
{
    QList<DetailRow> rows;
    if (detail.takeTime) {
        // The rider comes first, and the loader fills in for what the rider's fields lack.
        const auto [name, mobile] = personOf(detail.riderName, detail.riderMobile, detail.loaderName,
                                             detail.loaderMobile);
        rows.append(stepRow(QStringLiteral("取货"), *detail.takeTime, name, mobile));
    }
    if (detail.loadTime)
        rows.append(stepRow(QStringLiteral("装货"), *detail.loadTime, detail.loaderName, detail.loaderMobile));
    if (detail.relayTime)
        rows.append(stepRow(QStringLiteral("接力"), *detail.relayTime, detail.butlerName, detail.butlerMobile));
    if (detail.orderFinishTime) {
        // Here the butler, not the loader, stands in for the rider.
        const auto [name, mobile] = personOf(detail.riderName, detail.riderMobile, detail.butlerName,
                                             detail.butlerMobile);
        // One time field serves both outcomes; a cancelled order only changes the label. An absent
        // flag reads as not cancelled.
        rows.append(stepRow(detail.isCanceled.value_or(false) ? QStringLiteral("取消时间") : QStringLiteral("实际送达"),
                            *detail.orderFinishTime, name, mobile));
    }
    // This row names a recipient rather than a time, so it gets no person to call.
    if (detail.signedType)
        rows.append({QStringLiteral("签收对象"), *detail.signedType});
    return rows;
}

DetailBlockHeader OrderDetailDisplay::blockHeader(std::optional<qint64> headerType, const QString &content,
                                                  const OrderDetail &detail)
{
    DetailBlockHeader header;
    header.content = content;
    // The limit itself is still short: 10 gives false, 11 gives true. size() counts UTF-16 units,
    // so a character outside the basic plane, such as many emoji, counts as two.
    header.contentLong = content.size() > kLongContent;
    if (!headerType) {
        header.icon = QStringLiteral("qrc:/assets/images/delivery_success_icon.png");
        header.title = QStringLiteral("配送信息");
        // The fallback lies outside the range tested next, so an absent status never shows the
        // tag. Both ends are included: 20 and 23 show it, 19 and 24 do not.
        const qint64 status = detail.taskStatus.value_or(-100);
        header.outsideTag = status >= 20 && status <= 23;
        header.showMore = true;
    } else if (*headerType == 1) {
        header.icon = QStringLiteral("qrc:/assets/images/abnormal_take_icon.png");
        header.title = QStringLiteral("取货异常");
    } else {
        // Every type other than 1 ends here, including the 2 that abnormalReports uses for a
        // missing category. outsideTag and showMore keep their false defaults for reports.
        header.icon = QStringLiteral("qrc:/assets/images/abnormal_delivery_icon.png");
        header.title = QStringLiteral("妥投异常");
    }
    return header;
}

QVariantList OrderDetailDisplay::abnormalReports(const OrderDetail &detail)
{
    QVariantList reports;
    for (const AbnormalModel &report : detail.abnormalList.value_or(QList<AbnormalModel>{})) {
        // A report is always a pick-up (1) or a delivery problem: without a category it is the
        // latter, never the delivery block's own header.
        const qint64 category = report.abnormalCategory.value_or(2);
        // Starts as an explicit null so that the map always has the key. A report without an
        // update time keeps it, even if the reporter's name is known.
        QVariant reportRow = QVariant::fromValue(nullptr);
        if (report.updateTime) {
            DetailRow row{QStringLiteral("上报"), timeText(*report.updateTime)};
            row.tailStr = report.userName;
            row.callName = textOf(report.userName);
            row.callMobile = textOf(report.userMobile);
            reportRow = row.toMap();
        }
        reports.append(QVariantMap{
            {QStringLiteral("header"), blockHeader(category, textOf(report.abnormalReason), detail).toMap()},
            {QStringLiteral("images"), report.imageList},
            {QStringLiteral("reportRow"), reportRow}});
    }
    return reports;
}

QList<DetailAction> OrderDetailDisplay::actions(const TaskModel &task, const OrderDetail &detail, bool showRepair,
                                                bool abnormal, bool cancelThird)
{
    // Checked before all else, so none of the flags can give a package a button.
    if (isPackage(task))
        return {};
    QList<DetailAction> actions;
    if (cancelThird)
        actions.append(DetailAction::cancelThirdAssign);
    if (detail.isAddressModifyAble.value_or(false))
        actions.append(DetailAction::correctLocation);
    // Built once and shared by later calls. Status 5 without a finish time offers dispatch; the
    // same status with one does not, and neither does an absent status.
    static const QList<qint64> kDispatchable{0, 1, 5, 6, 10, 11};
    if (detail.taskStatus && kDispatchable.contains(*detail.taskStatus) && !detail.orderFinishTime)
        actions.append(DetailAction::dispatch);
    // This button needs abnormal and the next one needs it to be false, so the two never appear
    // together. With both flags set, showRepair has no effect.
    if (abnormal && detail.originType == 4)
        actions.append(DetailAction::cancelOrder);
    if (showRepair && !abnormal)
        actions.append(DetailAction::selfPickFinish);
    return actions;
}

QString OrderDetailDisplay::actionLabel(DetailAction action, const OrderDetail &detail)
{
    switch (action) {
    case DetailAction::cancelThirdAssign:
        return QStringLiteral("取消分配");
    case DetailAction::correctLocation:
        return QStringLiteral("位置修正");
    case DetailAction::dispatch:
        // Of the statuses that actions() lets through, 0 and 6 read "派单", while 1, 5, 10 and 11
        // read "改派".
        return detail.taskStatus == 0 || detail.taskStatus == 6 ? QStringLiteral("派单") : QStringLiteral("改派");
    case DetailAction::cancelOrder:
        return QStringLiteral("取消订单");
    case DetailAction::selfPickFinish:
        return QStringLiteral("自提完成");
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets a compiler
    // with switch warnings on point at a newly added action.
    return {};
}

int OrderDetailDisplay::photoIndex(const QStringList &images, const QString &address)
{
    // indexOf gives -1 for an address not in the list, and max raises that to 0, so the viewer
    // starts at the first photo. An empty list gives 0 too. The explicit template argument is
    // needed because the literal 0 is an int and indexOf returns qsizetype.
    return int(std::max<qsizetype>(0, images.indexOf(address)));
}

} // namespace app
