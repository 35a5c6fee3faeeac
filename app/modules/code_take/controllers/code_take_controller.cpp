/*
 * Collects digits one key at a time and posts them as one code, to the pick-up or the dispatch
 * path depending on the mode given when the page opened. The key handler triggers the send itself,
 * so there is no separate submit step. The reply then opens a dialog: the pick-up one can leave
 * the page, the dispatch one only confirms.
 */
#include "modules/code_take/controllers/code_take_controller.h"

#include "modules/common/scan_order_paths.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"

namespace app {

void CodeTakeController::onInit()
{
    const QVariant mode = pagekit::Navigator::instance().arguments().value(QStringLiteral("modeIndex"));
    // Without a modeIndex argument the page falls back to 0, pick-up.
    m_modeIndex = mode.isValid() ? mode.toInt() : 0;
    Q_EMIT modeIndexChanged();
}

QVariantList CodeTakeController::digitList() const
{
    QVariantList list;
    for (int digit : m_digits)
        list.append(digit);
    return list;
}

QString CodeTakeController::title() const
{
    return QStringLiteral("手动输入/") + (m_modeIndex == 0 ? QStringLiteral("取货") : QStringLiteral("派单"));
}

void CodeTakeController::keyboardClick(int key)
{
    // Once six digits are held, a further digit fails this test and is not stored, yet it still
    // reaches the send below. With 1 2 3 4 5 6 typed, pressing 7 sends 123456 again; pressing
    // delete leaves 12345 and sends nothing.
    if (m_digits.size() < kCodeLength && key != kDeleteKey) {
        if (key < 0 || key > 9)
            return;
        m_digits.append(key);
        Q_EMIT digitsChanged();
    } else if (!m_digits.isEmpty() && key == kDeleteKey) {
        m_digits.removeLast();
        Q_EMIT digitsChanged();
    }
    // Six digits there: send them (again, for a press while six are already typed).
    if (m_digits.size() == kCodeLength) {
        // Built as text, so leading zeros survive: 0 0 1 2 3 4 gives "001234".
        QString code;
        for (int digit : m_digits)
            code += QString::number(digit);
        // The digits are kept after the send, so a failed one can be repeated with another digit
        // key.
        dealWithCode(code);
    }
}

void CodeTakeController::dealWithCode(const QString &code)
{
    const bool pickUp = m_modeIndex == 0;
    QVariantMap body{{QStringLiteral("serial"), code}};
    if (pickUp)
        body.insert(QStringLiteral("isScan"), false);
    HttpUtil::create()->post(pickUp ? ScanOrderPaths::kTakeOrderPath : ScanOrderPaths::kPackageOrderPath, body, this,
                             [this, pickUp](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 DialogOptions options;
                                 if (pickUp) {
                                     options.title = QStringLiteral("提示");
                                     options.content = QStringLiteral("取货成功");
                                     options.cancelBtnTitle = QStringLiteral("继续扫码");
                                     options.confirmBtnTitle = QStringLiteral("返回");
                                     // "返回" closes the dialog and this page: back to the scan page.
                                     options.autoBack = false;
                                     options.onConfirm = pagekit::guarded(this, [this] {
                                         auto &navigator = pagekit::Navigator::instance();
                                         navigator.back();
                                         // The first step back takes the dialog, which lies on
                                         // top. The second is skipped if this page has closed
                                         // meanwhile, or it would take away another page.
                                         if (!isClosed())
                                             navigator.back();
                                     });
                                 } else {
                                     options.title = QStringLiteral("扫码成功");
                                     options.content = reply->value(QStringLiteral("title")).toString();
                                     options.showCancel = false;
                                     options.confirmBtnTitle = QStringLiteral("确认并继续");
                                 }
                                 DialogUtil::showDialog(std::move(options));
                             },
                             {.useLoading = true});
}

void CodeTakeController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
