/*
 * Prefills the search field from the clipboard, posts order searches and opens the detail of a
 * result. Text set from code takes two ways: setSearchText updates the property, and fieldTextSet
 * tells the view what to show. Successful replies that carry tasks replace m_results, the list
 * that goDetail's index refers to.
 */
#include "modules/search_page/controllers/search_page_controller.h"

#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>

namespace app {

void SearchPageController::onReady()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Both the clipboard and its mime data can be null, so each pointer is tested before use.
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (text.isEmpty())
        return;
    setSearchText(text);
    Q_EMIT fieldTextSet(text);
}

void SearchPageController::setSearchText(const QString &text)
{
    pagekit::assign(this, m_searchText, text, &SearchPageController::searchTextChanged);
}

QVariantList SearchPageController::resultsQml() const
{
    QVariantList list;
    for (const TaskModel &task : m_results)
        list.append(QVariant::fromValue(task));
    return list;
}

bool SearchPageController::showRepairFor(const TaskModel &task)
{
    // A task without a status offers no repair; status 5 does, status 2 does not.
    static const QList<qint64> kRepairable{0, 1, 5, 10, 11};
    return task.taskStatus && kRepairable.contains(*task.taskStatus);
}

void SearchPageController::searchWithKey(const QString &text)
{
    // Each search takes the next number and its reply compares it with the current one: if search
    // 2 starts before search 1 is answered, the late reply finds 1 != 2 and is dropped.
    const quint64 generation = ++m_searchGeneration;
    HttpUtil::create()->post(kSearchPath, QVariantMap{{QStringLiteral("s"), text}}, this,
                             [this, generation](const HttpUtil::Reply &reply) {
                                 if (generation != m_searchGeneration || !HttpUtil::succeeded(reply))
                                     return;
                                 auto tasks = json::readModelList<TaskModel>(*reply, "tasks");
                                 if (tasks)
                                     pagekit::replace(this, m_results, std::move(*tasks),
                                                      &SearchPageController::resultsChanged);
                             },
                             {.useLoading = true});
}

void SearchPageController::clear()
{
    setSearchText(QString());
    Q_EMIT fieldTextSet(QString());
}

void SearchPageController::goDetail(int index)
{
    if (index < 0 || index >= m_results.size())
        return;
    // Taken as a copy, so the arguments do not depend on m_results, which a later reply can
    // replace.
    const TaskModel task = m_results.at(index);
    // Has to come before to(): afterwards it would aim at the controller of the page just opened.
    PageRegistry::removeController(PageRoutes::kOrderDetail);
    PageRegistry::to(PageRoutes::kOrderDetail, {{QStringLiteral("taskModel"), QVariant::fromValue(task)},
                                                {QStringLiteral("showRepair"), showRepairFor(task)}});
}

void SearchPageController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
