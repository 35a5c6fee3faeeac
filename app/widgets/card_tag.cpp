/*
 * Carries data across the C++/QML border both ways: tags leave as a list of string-keyed maps, and
 * an order arrives as a QVariant that is unwrapped step by step into a TaskModel.
 */
#include "card_tag.h"

#include <QJSValue>
#include <QJsonObject>

namespace app {

QVariantMap CardTag::toVariantMap() const
{
    return {
        {QStringLiteral("text"), text},
        {QStringLiteral("textColor"), textColor},
        {QStringLiteral("borderColor"), borderColor},
        {QStringLiteral("backgroundColor"), backgroundColor},
        {QStringLiteral("struckThrough"), struckThrough},
        {QStringLiteral("divider"), divider},
        {QStringLiteral("trailingText"), trailingText},
        {QStringLiteral("spaceAfter"), spaceAfter},
    };
}

QVariantList toVariantList(const QList<CardTag> &tags)
{
    QVariantList list;
    list.reserve(tags.size());
    for (const CardTag &tag : tags)
        list.append(tag.toVariantMap());
    return list;
}

TaskModel taskFromValue(const QVariant &value)
{
    // The tests compare exact types, so a string or number is never converted and ends as a
    // default TaskModel.
    if (value.metaType() == QMetaType::fromType<TaskModel>())
        return value.value<TaskModel>();
    QVariant plain = value;
    // Unwrapped before the map test, because toVariant() turns a plain JavaScript object into a
    // QVariantMap.
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() == QMetaType::fromType<QJsonObject>())
        return TaskModel::fromJson(plain.toJsonObject());
    if (plain.metaType() == QMetaType::fromType<QVariantMap>())
        return TaskModel::fromJson(QJsonObject::fromVariantMap(plain.toMap()));
    return {};
}

} // namespace app
