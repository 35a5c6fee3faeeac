/*
 * Backs two bottom sheets, a list of text choices and a map-app chooser, each made of a view that
 * loads a QML file and a state object that the QML calls. The view creates the state as its
 * QObject child and hands it to the QML as the initial property "sheet". A tap reaches the state,
 * which runs the callback given at construction. The text sheet goes back before the callback
 * runs, while a choice in the map sheet does no navigation of its own.
 */
#include "widgets/common_sheets.h"

#include "pagekit/navigator.h"
#include "utils/ui_util.h"

namespace app {

CommonSheetState::CommonSheetState(QStringList items, std::function<void(int)> onChosen, QObject *parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_onChosen(std::move(onChosen))
{
}

qreal CommonSheetState::textSize() const
{
    return UIUtil::getRealSize(kTextSize);
}

void CommonSheetState::choose(int index)
{
    const auto onChosen = m_onChosen; // the sheet is closed (and may be freed) before it runs
    pagekit::Navigator::instance().back();
    // Calling an empty std::function throws, so without a callback a choice just closes the sheet.
    if (onChosen)
        onChosen(index);
}

void CommonSheetState::cancel()
{
    pagekit::Navigator::instance().back();
}

CommonSheetView::CommonSheetView(QStringList items, std::function<void(int)> onChosen)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/CommonSheet.qml")))
    , m_state(new CommonSheetState(std::move(items), std::move(onChosen), this))
{
    keepCppOwned(m_state);
}

QVariantMap CommonSheetView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

MapSheetState::MapSheetState(std::function<void(MapType)> onChosen, QObject *parent)
    : QObject(parent)
    , m_onChosen(std::move(onChosen))
{
}

qreal MapSheetState::textSize() const
{
    return UIUtil::getRealSize(CommonSheetState::kTextSize);
}

void MapSheetState::chooseBaidu()
{
    choose(MapType::baidu);
}

void MapSheetState::chooseAmap()
{
    choose(MapType::amap);
}

void MapSheetState::choose(MapType type)
{
    if (!m_onChosen)
        return;
    // The local copy keeps the callable alive if the callback closes the sheet and so destroys
    // this object together with m_onChosen.
    const auto onChosen = m_onChosen;
    onChosen(type);
}

void MapSheetState::cancel()
{
    pagekit::Navigator::instance().back();
}

MapSheetView::MapSheetView(std::function<void(MapType)> onChosen)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/MapSheet.qml")))
    , m_state(new MapSheetState(std::move(onChosen), this))
{
    keepCppOwned(m_state);
}

QVariantMap MapSheetView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

} // namespace app
