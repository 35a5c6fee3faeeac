#include "common_util.h"

#include <QCryptographicHash>

namespace app {

void CommonUtil::showToast(const QString &message, ToastGravity gravity)
{
    OverlayState::instance().showToast(message, gravity);
}

void CommonUtil::showLoading()
{
    OverlayState::instance().showLoading();
}

void CommonUtil::dismissLoading()
{
    OverlayState::instance().dismissLoading();
}

bool CommonUtil::isLoadingShowing()
{
    return OverlayState::instance().loadingVisible();
}

QString CommonUtil::generateMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace app
