#pragma once

#include <QByteArray>
#include <QList>

namespace map_demo {
/// Four numbered round badges as PNG bytes, drawn at `devicePixelRatio` as the pages draw theirs.
QList<QByteArray> demoIcons(double devicePixelRatio);
} // namespace map_demo
