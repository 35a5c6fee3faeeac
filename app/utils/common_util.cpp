#include "common_util.h"

#include "photo_saver/client/photo_saver.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(CommonUtilLog, "app.common_util")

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

void CommonUtil::saveNetworkImage(const QString &url)
{
    // The toast layer lives as long as the process, like this continuation's only effect.
    plugins::PhotoSaver::saveNetworkImage(url, &OverlayState::instance(), [](bool saved) {
        if (saved)
            showToast(QStringLiteral("保存成功"));
        else
            qCWarning(CommonUtilLog) << "the image was not saved";
    });
}

} // namespace app
