#include "http/redaction.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <algorithm>
#include <iterator>
#include <QRegularExpression>

namespace http {

namespace {

constexpr QStringView kSecretKeys[] = {u"token", u"code", u"bizId", u"pwd", u"password"};

QStringView innermostName(QStringView key)
{
    // "a[b][token]" -> "token"
    if (key.endsWith(u']')) {
        const qsizetype open = key.lastIndexOf(u'[');
        if (open >= 0)
            return key.mid(open + 1, key.size() - open - 2);
    }
    return key;
}

} // namespace

bool isSecretKey(QStringView key)
{
    const QStringView name = innermostName(key);
    for (QStringView secret : kSecretKeys) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVariant redactValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QVariant(QString::fromLatin1(kRedacted)) : redactValue(it.value());
        return map;
    }
    case QMetaType::QVariantHash: {
        QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QVariant(QString::fromLatin1(kRedacted)) : redactValue(it.value());
        return hash;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = redactValue(item);
        return list;
    }
    default:
        return value;
    }
}

QString redactHeaders(const Headers &headers)
{
    QStringList parts;
    for (const Headers::Field &field : headers.fields()) {
        const QString name = QString::fromLatin1(field.first);
        parts.append(name + QStringLiteral(": ")
                     + (isSecretKey(name) ? QString::fromLatin1(kRedacted) : QString::fromUtf8(field.second)));
    }
    return parts.join(u", ");
}

QByteArray redactForm(const QByteArray &encoded)
{
    QList<QByteArray> pairs = encoded.split('&');
    for (QByteArray &pair : pairs) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray rawKey = equals < 0 ? pair : pair.left(equals);
        const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(rawKey).replace('+', ' ')));
        if (isSecretKey(key))
            pair = rawKey + '=' + kRedacted;
    }
    return pairs.join('&');
}

QString redactUrl(const QUrl &url)
{
    if (!url.hasQuery())
        return url.toString(QUrl::FullyEncoded);
    QUrl copy(url);
    const QByteArray query = redactForm(url.query(QUrl::FullyEncoded).toLatin1());
    copy.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return copy.toString(QUrl::FullyEncoded);
}

QString redactBody(const QByteArray &body, const QByteArray &contentType)
{
    if (body.isEmpty())
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        const QVariant redacted = redactValue(document.toVariant());
        return QString::fromUtf8(QJsonDocument::fromVariant(redacted).toJson(QJsonDocument::Compact));
    }
    if (contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        return QString::fromUtf8(redactForm(body));
    return QStringLiteral("<%1 bytes>").arg(body.size());
}

QVariant redactReplyValue(const QVariant &value)
{
    static constexpr QStringView kEnvelopeKeys[] = {u"code", u"status", u"msg"};
    if (value.metaType().id() != QMetaType::QVariantMap)
        return redactValue(value);
    QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        const bool envelope = std::any_of(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys),
                                          [&](QStringView key) { return key == it.key(); });
        if (envelope && it.value().metaType().id() != QMetaType::QVariantMap
            && it.value().metaType().id() != QMetaType::QVariantList)
            continue;
        it.value() = isSecretKey(it.key()) ? QVariant(QString::fromLatin1(kRedacted)) : redactValue(it.value());
    }
    return map;
}

QString redactReplyBody(const QByteArray &body, const QByteArray &contentType)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (body.isEmpty() || parseError.error != QJsonParseError::NoError)
        return redactBody(body, contentType);
    const QVariant redacted = redactReplyValue(document.toVariant());
    return QString::fromUtf8(QJsonDocument::fromVariant(redacted).toJson(QJsonDocument::Compact));
}

QString redactText(const QString &text)
{
    // key=value as in URLs and forms; the key must be a whole word (not "barcode=").
    static const QRegularExpression pair(
        QStringLiteral("(?<![A-Za-z0-9_])(token|code|bizId|pwd|password)=([^&\\s\"']*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(pair, QStringLiteral("\\1=") + QString::fromLatin1(kRedacted));
    return out;
}

} // namespace http
