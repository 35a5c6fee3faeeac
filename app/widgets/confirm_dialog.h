#pragma once

#include "pagekit/view.h"
#include "widgets/dialog_util.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pagekit {
class Route;
}

namespace app {

class ConfirmDialogView;

/// What the confirm dialog shows and what its two buttons do.
class ConfirmDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(bool hasTitle READ hasTitle CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasTitleWidget READ hasTitleWidget CONSTANT)
    Q_PROPERTY(QUrl titleWidgetSource READ titleWidgetSource CONSTANT)
    Q_PROPERTY(QVariantMap titleWidgetProperties READ titleWidgetProperties CONSTANT)
    Q_PROPERTY(bool hasContent READ hasContent CONSTANT)
    Q_PROPERTY(QString content READ content CONSTANT)
    Q_PROPERTY(bool hasContentWidget READ hasContentWidget CONSTANT)
    Q_PROPERTY(QUrl contentWidgetSource READ contentWidgetSource CONSTANT)
    Q_PROPERTY(QVariantMap contentWidgetProperties READ contentWidgetProperties CONSTANT)
    Q_PROPERTY(QString cancelBtnTitle READ cancelBtnTitle CONSTANT)
    Q_PROPERTY(QString confirmBtnTitle READ confirmBtnTitle CONSTANT)
    Q_PROPERTY(QColor mainColor READ mainColor CONSTANT)
    Q_PROPERTY(bool showCancel READ showCancel CONSTANT)
    /// min(300, screen width − 60) points.
    Q_PROPERTY(qreal cardWidth READ cardWidth NOTIFY cardWidthChanged)
public:
    static constexpr qreal kMaxCardWidth = 300;
    static constexpr qreal kMinSideMargin = 30;

    ConfirmDialogState(DialogOptions options, ConfirmDialogView *view);

    [[nodiscard]] bool hasTitle() const { return m_options.title || m_options.titleWidget; }
    [[nodiscard]] QString title() const { return m_options.title.value_or(QString()); }
    [[nodiscard]] bool hasTitleWidget() const { return m_options.titleWidget.has_value(); }
    [[nodiscard]] QUrl titleWidgetSource() const;
    [[nodiscard]] QVariantMap titleWidgetProperties() const;
    [[nodiscard]] bool hasContent() const { return m_options.content || m_options.contentWidget; }
    [[nodiscard]] QString content() const { return m_options.content.value_or(QString()); }
    [[nodiscard]] bool hasContentWidget() const { return m_options.contentWidget.has_value(); }
    [[nodiscard]] QUrl contentWidgetSource() const;
    [[nodiscard]] QVariantMap contentWidgetProperties() const;
    [[nodiscard]] QString cancelBtnTitle() const { return m_options.cancelBtnTitle; }
    [[nodiscard]] QString confirmBtnTitle() const { return m_options.confirmBtnTitle; }
    [[nodiscard]] QColor mainColor() const { return m_options.mainColor; }
    [[nodiscard]] bool showCancel() const { return m_options.showCancel; }
    [[nodiscard]] qreal cardWidth() const;
    [[nodiscard]] static qreal cardWidthFor(qreal screenWidth);

    /// The cancel button: onCancel when given (the dialog stays unless it closes it), else one
    /// navigator back.
    Q_INVOKABLE void cancelTapped();
    /// The confirm button: without onConfirm one navigator back. With it, onConfirm runs and,
    /// with autoBack, the dialog's own route is then removed; when onConfirm already closed the
    /// dialog, one navigator back follows instead (a callback may rely on that second close).
    Q_INVOKABLE void confirmTapped();

Q_SIGNALS:
    void cardWidthChanged();

private:
    DialogOptions m_options;
    QPointer<ConfirmDialogView> m_view;
};

/// The confirm dialog on the navigator's dialog route: ConfirmDialog.qml with its state.
class ConfirmDialogView : public pagekit::View
{
    Q_OBJECT
public:
    explicit ConfirmDialogView(DialogOptions options);

    [[nodiscard]] ConfirmDialogState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    ConfirmDialogState *m_state;
};

} // namespace app
