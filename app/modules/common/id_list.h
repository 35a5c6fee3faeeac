#pragma once

#include <QList>
#include <QString>

namespace app {

/// Lists of ids as the form fields of the community pages send them.
class IdList
{
public:
    IdList() = delete;

    /// Ids in decimal joined by "," ("" for none).
    [[nodiscard]] static QString joined(const QList<int> &ids);
};

} // namespace app
