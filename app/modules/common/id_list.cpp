/*
 * Writes each id in decimal and joins them, so {3, 12} gives "3,12".
 */
#include "modules/common/id_list.h"

#include <QStringList>

namespace app {

QString IdList::joined(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

} // namespace app
