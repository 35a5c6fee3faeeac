/*
 * Keeps the tick of a square check box and picks one of two pictures for it.
 */
#include "square_select_widget.h"

#include "toolkit/system_feedback.h"

namespace app {

SquareSelectWidgetState::SquareSelectWidgetState(QObject *parent)
    : QObject(parent)
{
}

QUrl SquareSelectWidgetState::imageFor(bool selected)
{
    return QUrl(selected ? QStringLiteral("qrc:/assets/images/selected_square.png")
                         : QStringLiteral("qrc:/assets/images/unselect_square.png"));
}

void SquareSelectWidgetState::toggle()
{
    toolkit::SystemFeedback::forTap();
    // Flipped before the signal, so bindings that re-read the state get the new value.
    m_selected = !m_selected;
    Q_EMIT changed(m_selected);
}

} // namespace app
