#pragma once

#include "modules/main_tab/controllers/main_tab_controller.h"
#include "pagekit/view.h"

#include <QStringList>

#include <memory>
#include <vector>

class QQuickItem;

namespace app {

/// The station master's home: the page of the selected tab above a bottom bar of up to five
/// tabs (statistics, riders, loaders, butlers, vehicles; the first two for a restricted user).
/// Every tab page is made once, here, and lives as long as the home, so switching tabs keeps
/// each page as it was.
class MainTabView : public pagekit::PageView<MainTabController>
{
    Q_OBJECT
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    Q_PROPERTY(QStringList icons READ icons CONSTANT)
    Q_PROPERTY(QStringList selectedIcons READ selectedIcons CONSTANT)
public:
    /// Bar items of a restricted user.
    static constexpr int kLimitedTabCount = 2;

    MainTabView();
    ~MainTabView() override;

    [[nodiscard]] QStringList labels() const { return m_labels; }
    [[nodiscard]] QStringList icons() const { return m_icons; }
    [[nodiscard]] QStringList selectedIcons() const { return m_selectedIcons; }
    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }
    [[nodiscard]] pagekit::View *page(int index) const;

    [[nodiscard]] QVariantMap initialProperties() const override;

    /// Builds the page of tab `index` (once) and places it in `holder`; returns its item.
    Q_INVOKABLE QQuickItem *mountPage(int index, QQuickItem *holder);

private:
    std::vector<std::unique_ptr<pagekit::View>> m_pages;
    QStringList m_labels;
    QStringList m_icons;
    QStringList m_selectedIcons;
};

} // namespace app
