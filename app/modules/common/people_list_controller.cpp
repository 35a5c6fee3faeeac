/*
 * Turns a reply's JSON people into shared RiderModel handles and supplies the hooks that the
 * StationListController load runs through. A load parses the entries, then arranges them, grouped
 * by working state if the constructor asked for it. A row's map is built from its handle only when
 * the view reads it. Opening a row passes that same handle to the detail page, and an answer of
 * true starts a reload.
 */
#include "modules/common/people_list_controller.h"

#include "pagekit/result.h"

namespace app {

namespace {

QVariant optional(const OptInt &value)
{
    // An empty value becomes an invalid QVariant rather than 0, because 0 is itself a working
    // state.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

PeopleListController::PeopleListController(QString path, QString listKey, bool regroupByState, QString detailKey,
                                           QObject *parent)
    : StationListController(std::move(path), std::move(listKey), parent)
    , m_regroup(regroupByState)
    , m_detailKey(std::move(detailKey))
{
}

QList<RiderModelPtr> PeopleListController::people(int status) const
{
    QList<RiderModelPtr> out;
    for (const QVariant &record : records(status))
        out.append(record.value<RiderModelPtr>());
    return out;
}

QVariantMap PeopleListController::personRow(const RiderModel &person)
{
    return {
        {QStringLiteral("name"), person.name.value_or(QString())},
        {QStringLiteral("mobile"), person.mobile.value_or(QString())},
        {QStringLiteral("isPartTime"), person.isPartTime},
        {QStringLiteral("workingState"), optional(person.workingState)},
        {QStringLiteral("workingStateTime"), optional(person.workingStateTime)},
        {QStringLiteral("takingOrderCount"), optional(person.takingOrderCount)},
        {QStringLiteral("deliveringOrderCount"), optional(person.deliveringOrderCount)},
        {QStringLiteral("maxOrderCount"), optional(person.maxOrderCount)},
    };
}

QList<RiderModelPtr> PeopleListController::regroup(const QList<RiderModelPtr> &people)
{
    // Handles are dereferenced unchecked, so the list must hold no null. States 1, 2, 6, 2 come
    // out as 2, 2, 6, 1.
    return regroupByWorkingState(people, [](const RiderModelPtr &p) { return p->workingState; });
}

QVariant PeopleListController::parseRecord(const QJsonObject &json) const
{
    return QVariant::fromValue(std::make_shared<RiderModel>(RiderModel::fromJson(json)));
}

QVariantList PeopleListController::arrange(const QVariantList &records) const
{
    // Without regrouping nobody is dropped; with it, people whose state is absent or unlisted
    // disappear from the rows.
    if (!m_regroup)
        return records;
    QList<RiderModelPtr> people;
    for (const QVariant &record : records)
        people.append(record.value<RiderModelPtr>());
    QVariantList out;
    for (const RiderModelPtr &person : regroup(people))
        out.append(QVariant::fromValue(person));
    return out;
}

QVariantMap PeopleListController::rowOf(const QVariant &record) const
{
    // A record of another type yields a null handle, which gives an empty row instead of a crash.
    const auto person = record.value<RiderModelPtr>();
    return person ? personRow(*person) : QVariantMap{};
}

void PeopleListController::openRecord(const QVariant &record)
{
    goDetail(record.value<RiderModelPtr>());
}

void PeopleListController::goDetail(const RiderModelPtr &person)
{
    if (!person)
        return;
    // The type is checked before the value because toBool() would also turn a non-zero number into
    // true. The reload asks for the tab current at that moment.
    pushDetail({{m_detailKey, QVariant::fromValue(person)}}).then(this, [this](const QVariant &result) {
        if (result.typeId() == QMetaType::Bool && result.toBool())
            load(false);
    });
}

} // namespace app
