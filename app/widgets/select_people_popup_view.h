#pragma once

#include "data/models/people_models.h"
#include "pagekit/view.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace app {

/// One butler entry of an observable list: pickers hold the entries themselves, so a tick
/// follows its entry while the list is shown.
using ButlersPtr = std::shared_ptr<Butlers>;

/// An observable list of butlers that a page fills and the people picker reads afresh.
class ButlersList : public QObject
{
    Q_OBJECT
public:
    explicit ButlersList(QObject *parent = nullptr);

    [[nodiscard]] const QList<ButlersPtr> &items() const { return m_items; }
    [[nodiscard]] qsizetype size() const { return m_items.size(); }
    /// Replaces the entries (always notifies).
    void replace(QList<ButlersPtr> items);
    /// Replaces the entries with new ones made from `butlers`.
    void replace(const QList<Butlers> &butlers);

Q_SIGNALS:
    void changed();

private:
    QList<ButlersPtr> m_items;
};

/// Called with the ticked butlers, in tick order.
using SelectPeopleCallback = std::function<void(const QList<Butlers> &)>;

/// The people picker's state: which entries of the list are ticked, in the order they were
/// ticked (the opening selection first, in list order).
class SelectPeoplePopupViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// 0.4 × the screen height, fixed at opening.
    Q_PROPERTY(qreal sheetHeight READ sheetHeight CONSTANT)
    /// One row per entry of the list, in its order: [{name, workingState, ticked}].
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
public:
    static constexpr qreal kHeightRatio = 0.4;

    SelectPeoplePopupViewState(SelectPeopleCallback onConfirm, ButlersList *all, const QList<int> &preselectedIds,
                               qreal screenHeight, QObject *parent = nullptr);

    [[nodiscard]] qreal sheetHeight() const { return m_sheetHeight; }
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] const QList<ButlersPtr> &selectedRiders() const { return m_selected; }
    /// The ticked butlers as values, in tick order.
    [[nodiscard]] QList<Butlers> selection() const;

    /// A tap on row `index`: unticks its entry, or ticks it at the end of the selection.
    Q_INVOKABLE void toggle(int index);
    /// "全选/取消": all ticked → none; otherwise every entry in list order.
    Q_INVOKABLE void toggleAll();
    /// "确定": closes the sheet with the result true, then calls back with the selection.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void rowsChanged();

private:
    [[nodiscard]] QList<ButlersPtr> entries() const;

    SelectPeopleCallback m_onConfirm;
    QPointer<ButlersList> m_all;
    QList<ButlersPtr> m_selected;
    qreal m_sheetHeight = 0;
};

/// The people picker on a plain bottom-sheet route: SelectPeoplePopupView.qml.
class SelectPeoplePopupView : public pagekit::View
{
    Q_OBJECT
public:
    SelectPeoplePopupView(SelectPeopleCallback onConfirm, ButlersList *all, const QList<int> &preselectedIds);

    [[nodiscard]] SelectPeoplePopupViewState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    SelectPeoplePopupViewState *m_state;
};

/// The working-state tag of the picker's rows, with a table of its own.
class StatusTag
{
public:
    StatusTag() = delete;
    /// "休息中" … "派单中" for states 0-6; "" otherwise.
    [[nodiscard]] static QString getDisplayText(std::optional<qint64> state);
    /// Text and border colour.
    [[nodiscard]] static QColor getDisplayTextColor(std::optional<qint64> state);
    [[nodiscard]] static QColor getDisplayBgColor(std::optional<qint64> state);
};

/// StatusTag's table for QML (the singleton `StatusTagTable`).
class StatusTagQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StatusTagTable)
    QML_SINGLETON
public:
    explicit StatusTagQml(QObject *parent = nullptr);
    Q_INVOKABLE [[nodiscard]] static QString text(const QVariant &state);
    Q_INVOKABLE [[nodiscard]] static QColor textColor(const QVariant &state);
    Q_INVOKABLE [[nodiscard]] static QColor bgColor(const QVariant &state);
};

} // namespace app
