#pragma once

#include "modules/tenant_mode_tab/controllers/tenant_mode_tab_controller.h"
#include "pagekit/view.h"

#include <QStringList>

#include <memory>
#include <vector>

class QQuickItem;

namespace app {

/// The vehicle manager's home: the page of the selected tab ("车辆", the shop's vehicles, or
/// "我的") above a bottom bar of two items, empty while the screen is in landscape. Both tab
/// pages are made here, once, so both controllers start with the home and keep their state
/// while the other tab is shown.
class TenantModeTabView : public pagekit::PageView<TenantModeTabController>
{
    Q_OBJECT
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    Q_PROPERTY(QStringList icons READ icons CONSTANT)
    Q_PROPERTY(QStringList selectedIcons READ selectedIcons CONSTANT)
public:
    TenantModeTabView();
    ~TenantModeTabView() override;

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
