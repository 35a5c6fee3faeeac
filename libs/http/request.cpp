/*
 * Derives the method token, the full URL and the body bytes from a Request's current fields,
 * computing them on each call so that later changes to those fields count.
 */
#include "http/request.h"

#include "http/encoding.h"

namespace http {

QByteArray methodName(Method method)
{
    switch (method) {
    case Method::get:
        return QByteArrayLiteral("GET");
    case Method::post:
        return QByteArrayLiteral("POST");
    }
    return {};
}

QUrl Request::url() const
{
    const QUrl own(path);
    QString text;
    if (own.isValid() && !own.scheme().isEmpty() && !own.host().isEmpty()) {
        text = path;
    } else {
        // With a base ending in "/api/", both "v1" and "/v1" become "/api/v1".
        QString base = baseUrl.toString();
        while (base.endsWith(u'/'))
            base.chop(1);
        text = path.startsWith(u'/') ? base + path : base + u'/' + path;
    }
    const QByteArray encodedQuery = encodeQuery(query);
    if (!encodedQuery.isEmpty())
        text += (text.contains(u'?') ? u'&' : u'?') + QString::fromLatin1(encodedQuery);
    return QUrl(text, QUrl::StrictMode);
}

QByteArray Request::encodedBody() const
{
    if (!body.isValid() || body.isNull())
        return {};
    // Raw bytes are returned before the header is read, so "Content-Type" cannot change them.
    if (body.metaType().id() == QMetaType::QByteArray)
        return body.toByteArray();
    const QByteArray type = headers.value("Content-Type").toLower();
    if (type.startsWith("application/json"))
        return encodeJson(body);
    return encodeForm(body.toMap());
}

} // namespace http
