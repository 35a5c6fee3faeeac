/*
 * Keeps what the warning says and does apart from how it is shown: one function fills in the
 * options, the other shows them and supplies the closing step. Both buttons report through the
 * same callback, and only the cancel path goes on to close and rebuild.
 */
#include "drive/safety_off_dialog.h"

#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "toolkit/binding.h"

#include <memory>

namespace app {

DialogOptions safetyOffDialogOptions(std::function<void(bool safetyOn)> answer, std::function<void()> close)
{
    DialogOptions options;
    options.titleWidget = DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/drive/RemoteControlWarningTitle.qml")), {}};
    options.content = QStringLiteral("关闭安全保护后遥控会有碰撞风险");
    options.mainColor = QColor(0xF4, 0x43, 0x36);
    options.cancelBtnTitle = QStringLiteral("再想想");
    options.confirmBtnTitle = QStringLiteral("已知晓");
    options.onConfirm = [answer] { answer(false); };
    // The answer goes first, so the rebuild requested last finds the new state already set.
    options.onCancel = [answer, close = std::move(close)] {
        answer(true);
        close();
        toolkit::Binding::ensureInitialized().requestRebuild();
    };
    return options;
}

QPointer<QObject> showSafetyOffDialog(std::function<void(bool safetyOn)> answer)
{
    // "再想想" closes this dialog itself; the route is known only once it is shown.
    auto dialog = std::make_shared<QPointer<pagekit::Route>>();
    *dialog = DialogUtil::showDialog(safetyOffDialogOptions(std::move(answer), [dialog] {
        // Null when no route was returned or it has since been destroyed; there is then nothing to
        // remove.
        if (pagekit::Route *route = dialog->data())
            pagekit::Navigator::instance().removeRoute(route);
    }));
    return dialog->data();
}

} // namespace app
