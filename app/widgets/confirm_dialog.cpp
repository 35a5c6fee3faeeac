/*
 * Supplies a confirm dialog's QML with its texts, optional embedded widgets and card width, and
 * decides what its two buttons do. The view owns the state, which keeps the options and a guarded
 * pointer back to the view. Both button handlers treat the dialog as something their callback may
 * destroy, so they copy what they need before calling it.
 */
#include "widgets/confirm_dialog.h"

#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "pagekit/screen_adapter.h"

#include <algorithm>

namespace app {

ConfirmDialogState::ConfirmDialogState(DialogOptions options, ConfirmDialogView *view)
    : QObject(view)
    , m_options(std::move(options))
    , m_view(view)
{
    // The options are fixed after construction, so the card width is the one value that needs a
    // change signal, here forwarded from the screen size.
    connect(&pagekit::ScreenAdapter::instance(), &pagekit::ScreenAdapter::sizeChanged, this,
            &ConfirmDialogState::cardWidthChanged);
}

QUrl ConfirmDialogState::titleWidgetSource() const
{
    return m_options.titleWidget ? m_options.titleWidget->source : QUrl();
}

QVariantMap ConfirmDialogState::titleWidgetProperties() const
{
    return m_options.titleWidget ? m_options.titleWidget->properties : QVariantMap();
}

QUrl ConfirmDialogState::contentWidgetSource() const
{
    return m_options.contentWidget ? m_options.contentWidget->source : QUrl();
}

QVariantMap ConfirmDialogState::contentWidgetProperties() const
{
    return m_options.contentWidget ? m_options.contentWidget->properties : QVariantMap();
}

qreal ConfirmDialogState::cardWidth() const
{
    return cardWidthFor(pagekit::ScreenAdapter::instance().screenWidth());
}

qreal ConfirmDialogState::cardWidthFor(qreal screenWidth)
{
    // A 320-point screen gives min(300, 260) = 260, and from 360 points up the 300 cap holds.
    // There is no lower bound, so a width below 60 gives a negative result.
    return std::min(kMaxCardWidth, screenWidth - 2 * kMinSideMargin);
}

void ConfirmDialogState::cancelTapped()
{
    if (m_options.onCancel) {
        const auto onCancel = m_options.onCancel; // the callback may close and free this dialog
        onCancel();
        return;
    }
    pagekit::Navigator::instance().back();
}

void ConfirmDialogState::confirmTapped()
{
    auto &navigator = pagekit::Navigator::instance();
    if (!m_options.onConfirm) {
        navigator.back();
        return;
    }
    // Route, flag and callback are read before the call, because afterwards this object and m_view
    // may be gone. The QPointer turns null if the route is deleted meanwhile.
    const QPointer<pagekit::Route> ownRoute = m_view ? m_view->route() : nullptr;
    const bool autoBack = m_options.autoBack;
    const auto onConfirm = m_options.onConfirm;
    onConfirm();
    if (!autoBack)
        return;
    // Closing by identity keeps a page that the callback pushed on top of the dialog.
    if (ownRoute && navigator.removeRoute(ownRoute))
        return;
    navigator.back();
}

ConfirmDialogView::ConfirmDialogView(DialogOptions options)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/ConfirmDialog.qml")))
    , m_state(new ConfirmDialogState(std::move(options), this))
{
    keepCppOwned(m_state);
}

QVariantMap ConfirmDialogView::initialProperties() const
{
    return {{QStringLiteral("dialog"), QVariant::fromValue(m_state)}};
}

} // namespace app
