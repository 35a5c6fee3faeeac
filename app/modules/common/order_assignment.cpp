/*
 * Takes an order from a chosen assignee to a request in three steps: the reason sheet, a
 * confirming dialog, then the post. A successful reply closes the sheet and the owner's page;
 * after a failed one neither is closed here.
 */
#include "modules/common/order_assignment.h"

#include "pagekit/controller.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"

#include <QPointer>

#include <memory>

namespace app {

QString OrderAssignment::pathFor(const TaskModel &order)
{
    // Status 0 is a first assignment; any other status goes to the reassignment path.
    return order.taskStatus == 0 ? kAssignmentPath : kReassignmentPath;
}

QString OrderAssignment::confirmText(const TaskModel &order, const QString &assigneeName)
{
    return QStringLiteral("确定要将") + CommonUtil::oneLine(order.title) + QStringLiteral("派给")
           + CommonUtil::oneLine(assigneeName);
}

void OrderAssignment::start(pagekit::Controller *owner, const TaskModel &order, int type, qint64 extraValue,
                            const QString &assigneeName)
{
    // The sheet's route is known only once it is pushed; its callback reads it from here.
    auto sheet = std::make_shared<QPointer<pagekit::Route>>();
    // The order is copied in, since start returns before the user confirms. The owner is a bare
    // pointer, so this must be called only under the owner's guard, as the dialog below does.
    const auto send = [owner, order, type, extraValue, sheet](const AbnormalType &reason, const QString &text) {
        if (owner->isClosed())
            return;
        QVariantMap body{{QStringLiteral("type"), type},
                         {QStringLiteral("extraValue"), extraValue},
                         {QStringLiteral("reassignmentType"), reason.value},
                         {QStringLiteral("reason"), text}};
        // The field is left out when the order has no id.
        if (order.id)
            body.insert(QStringLiteral("orderId"), *order.id);
        HttpUtil::create()->post(pathFor(order), body, owner,
                                 [owner, sheet](const HttpUtil::Reply &reply) {
                                     if (!HttpUtil::succeeded(reply))
                                         return;
                                     // The sheet is removed by its own route rather than by a step
                                     // back, so it does not matter what lies on top. The shared
                                     // pointer was still empty when this lambda's outer one was
                                     // made and is filled once the sheet is shown.
                                     pagekit::Navigator::instance().removeRoute(sheet->data(), true);
                                     owner->closeOwnRoute(true);
                                 },
                                 {.useLoading = true});
    };
    *sheet = DialogUtil::showReassign(
        pagekit::guarded(owner,
                         [owner, order, assigneeName, send](const AbnormalType &reason, const QString &text) {
                             // Nothing is posted until this second question is accepted; the
                             // reason and text travel along as copies.
                             DialogUtil::showDialog(
                                 {.title = QStringLiteral("提示"),
                                  .content = confirmText(order, assigneeName),
                                  .onConfirm = pagekit::guarded(owner, [send, reason, text] { send(reason, text); })});
                         }),
        order, assigneeName);
}

} // namespace app
