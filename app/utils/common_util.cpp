#include "common_util.h"

#include <QCryptographicHash>

namespace app {

QString CommonUtil::generateMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace app
