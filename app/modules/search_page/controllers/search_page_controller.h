#pragma once

#include "data/models/order_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the order search page: the field's text, the orders of the latest search, and
/// the way into an order's detail. An order number on the clipboard is put into the field when
/// the page opens; nothing is searched until the search key is pressed.
class SearchPageController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The field's text (the view writes every edit here).
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    /// The orders as TaskModel values.
    Q_PROPERTY(QVariantList results READ resultsQml NOTIFY resultsChanged)
public:
    static inline const QString kSearchPath = QStringLiteral("/task/search");

    using Controller::Controller;

    [[nodiscard]] QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    [[nodiscard]] QList<TaskModel> results() const { return m_results; }
    [[nodiscard]] QVariantList resultsQml() const;

    /// Whether the detail of an order in this state offers the repair actions.
    [[nodiscard]] static bool showRepairFor(const TaskModel &task);

    /// Searches orders whose number contains `text` (an empty text is sent too). Only the
    /// latest search's reply is applied; a refusal or a reply without "tasks" keeps the results.
    Q_INVOKABLE void searchWithKey(const QString &text);
    /// Empties the field; the results stay.
    Q_INVOKABLE void clear();
    /// Opens the detail of result `index` with a fresh detail controller.
    Q_INVOKABLE void goDetail(int index);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void searchTextChanged();
    void resultsChanged();
    /// The field is to show `text` with the cursor at its end (the clipboard's order number).
    void fieldTextSet(const QString &text);

protected:
    void onReady() override;

private:
    QString m_searchText;
    QList<TaskModel> m_results;
    quint64 m_searchGeneration = 0;
};

} // namespace app
