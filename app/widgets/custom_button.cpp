/*
 * Stores a button's outlined flag and signals only real changes, on which its colours depend.
 */
#include "custom_button.h"

namespace app {

CustomButtonStyle::CustomButtonStyle(QObject *parent)
    : QObject(parent)
{
}

void CustomButtonStyle::setOutlined(bool outlined)
{
    if (outlined == m_outlined)
        return;
    m_outlined = outlined;
    Q_EMIT outlinedChanged();
}

} // namespace app
