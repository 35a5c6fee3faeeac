#pragma once

#include "pagekit/view.h"
#include "widgets/dialog_util.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace app {

/// The text-choice sheet's rows and what a tap on them does.
class CommonSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QStringList items READ items CONSTANT)
    /// Text size of every row: UIUtil::getRealSize(16).
    Q_PROPERTY(qreal textSize READ textSize CONSTANT)
public:
    static constexpr double kTextSize = 16;

    CommonSheetState(QStringList items, std::function<void(int)> onChosen, QObject *parent);

    [[nodiscard]] QStringList items() const { return m_items; }
    [[nodiscard]] qreal textSize() const;

    /// Closes the sheet (one navigator back), then calls the callback with `index`.
    Q_INVOKABLE void choose(int index);
    /// Only closes the sheet.
    Q_INVOKABLE void cancel();

private:
    QStringList m_items;
    std::function<void(int)> m_onChosen;
};

/// The text-choice sheet on a scroll-controlled bottom-sheet route: CommonSheet.qml.
class CommonSheetView : public pagekit::View
{
    Q_OBJECT
public:
    CommonSheetView(QStringList items, std::function<void(int)> onChosen);

    [[nodiscard]] CommonSheetState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    CommonSheetState *m_state;
};

/// The map-app chooser's rows and what a tap on them does.
class MapSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// Text size of every row: UIUtil::getRealSize(16).
    Q_PROPERTY(qreal textSize READ textSize CONSTANT)
public:
    MapSheetState(std::function<void(MapType)> onChosen, QObject *parent);

    [[nodiscard]] qreal textSize() const;

    /// Calls the callback with MapType::baidu; the sheet stays open.
    Q_INVOKABLE void chooseBaidu();
    /// Calls the callback with MapType::amap; the sheet stays open.
    Q_INVOKABLE void chooseAmap();
    /// Closes the sheet.
    Q_INVOKABLE void cancel();

private:
    void choose(MapType type);
    std::function<void(MapType)> m_onChosen;
};

/// The map-app chooser on a plain bottom-sheet route: MapSheet.qml.
class MapSheetView : public pagekit::View
{
    Q_OBJECT
public:
    explicit MapSheetView(std::function<void(MapType)> onChosen);

    [[nodiscard]] MapSheetState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    MapSheetState *m_state;
};

} // namespace app
