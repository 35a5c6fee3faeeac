#pragma once

// Small helpers of the model tests: JSON fixtures from text and readable failure output.
#include "support/qstring_printer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QJsonObject &object, std::ostream *out)
{
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonArray &array, std::ostream *out)
{
    *out << QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << list.join(QLatin1Char('|')).toStdString();
}

namespace model_test {

/// The object of a JSON text fixture; fails the test when the text is not one object.
inline QJsonObject object(const char *text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

/// The keys of an object, sorted (key order of a JSON object carries no meaning).
inline QStringList keys(const QJsonObject &json)
{
    QStringList list = json.keys();
    list.sort();
    return list;
}

/// The given keys, sorted, for comparing with keys().
inline QStringList keyList(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    list.sort();
    return list;
}

} // namespace model_test
