/*
 * Turns values, headers, URLs, forms and free text into log text in which the values of secret
 * keys are replaced by a fixed mark. Key lookups go through isSecretKey; only redactText works by
 * a pattern of its own. There are two routes for JSON: redactValue makes a redacted copy of the
 * whole tree, while CutJsonWriter writes the line directly and stops when it is full, so a huge
 * value is not copied first. The writer is used for one value and then emptied with take(), which
 * also adds the end mark. Replies differ from plain values in that some scalars at their top level
 * stay readable.
 */
#include "http/redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <QRegularExpression>

namespace http {

namespace {

// redactText spells out the same names in its pattern, so a name added here has to be added there
// too.
constexpr QStringView kSecretKeys[] = {u"token", u"code", u"bizId", u"pwd", u"password"};

QStringView innermostName(QStringView key)
{
    // "a[b][token]" -> "token"
    if (key.endsWith(u']')) {
        // For "user[token]" the bracket is at 4 and the size is 11, so 5 characters are taken from
        // position 5: "token".
        const qsizetype open = key.lastIndexOf(u'[');
        if (open >= 0)
            return key.mid(open + 1, key.size() - open - 2);
    }
    // A key that doesn't end in "]", or has no "[" to match it, counts as a whole.
    return key;
}

constexpr QStringView kEnvelopeKeys[] = {u"code", u"status", u"msg"};

// The match is exact in case, unlike isSecretKey: a top-level "Code" is not an envelope key and is
// still replaced.
bool isEnvelopeKey(QStringView key)
{
    return std::any_of(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys),
                       [&](QStringView name) { return name == key; });
}

// What ends a line that stopped at its limit.
QString lineEnd(const LogCut &cut)
{
    if (cut.wholeBytes < 0)
        return QStringLiteral("…");
    return QStringLiteral("… (%1 bytes in all)").arg(cut.wholeBytes);
}

// Writes a JSON value for a log line, cutting as it goes.
class CutJsonWriter
{
public:
    explicit CutJsonWriter(const LogCut &cut)
        : m_cut(cut)
    {
    }

    // `envelope`: the top level of a reply, whose scalar "code", "status" and "msg" stay readable.
    void value(const QJsonValue &value, bool envelope = false)
    {
        // Nested calls stop here too, so once the line is full the recursion only unwinds, writing
        // closing brackets and quotes; the line can therefore end slightly past its limit.
        if (full())
            return;
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out += u"null";
            break;
        case QJsonValue::Bool:
            m_out += value.toBool() ? u"true" : u"false";
            break;
        case QJsonValue::Double:
            number(value.toDouble());
            break;
        case QJsonValue::String:
            text(value.toString());
            break;
        case QJsonValue::Array: {
            m_out += u'[';
            const QJsonArray array = value.toArray();
            bool first = true;
            for (const QJsonValue &item : array) {
                if (full())
                    break;
                if (!first)
                    m_out += u',';
                first = false;
                // `envelope` falls back to false here and in the object case, so a "code" below
                // the top level is treated as a secret.
                this->value(item);
            }
            m_out += u']';
            break;
        }
        case QJsonValue::Object: {
            m_out += u'{';
            const QJsonObject object = value.toObject();
            bool first = true;
            for (auto it = object.begin(); it != object.end() && !full(); ++it) {
                if (!first)
                    m_out += u',';
                first = false;
                // The secret check below uses this whole key, even when text() had to cut the key
                // it wrote.
                const QString key = it.key();
                text(key);
                m_out += u':';
                const QJsonValue item = it.value();
                // A "code" holding an object or array fails this test and is replaced as a whole
                // by the next branch, so nothing nested in it is written.
                if (envelope && isEnvelopeKey(key) && !item.isObject() && !item.isArray())
                    this->value(item);
                else if (isSecretKey(key))
                    text(QString::fromLatin1(kRedacted));
                else
                    this->value(item);
            }
            m_out += u'}';
            break;
        }
        }
    }

    // Moves the text out, so call it once, after value().
    QString take()
    {
        if (full())
            m_out += lineEnd(m_cut);
        return std::move(m_out);
    }

private:
    bool full() const { return m_cut.lineLimit > 0 && m_out.size() >= m_cut.lineLimit; }

    // How many characters of a text may be written here: the text limit, and no further than the
    // line's end.
    qsizetype textRoom() const
    {
        if (m_cut.lineLimit <= 0)
            return m_cut.textLimit;
        // At least 1, because cutForLog takes 0 or less as "no limit" and would write the whole
        // text. With a line limit of 200 and 180 characters written, 20 remain, and a text limit
        // of 50 is lowered to 20.
        const qsizetype room = std::max<qsizetype>(m_cut.lineLimit - m_out.size(), 1);
        return m_cut.textLimit > 0 ? std::min(m_cut.textLimit, room) : room;
    }

    void number(double number)
    {
        constexpr double kExactIntegers = 9007199254740992.0; // 2^53
        // Whole numbers up to 2^53 are written as plain digits, not in exponent form. The finite
        // and range checks must come before the cast, since casting a double that doesn't fit a
        // qint64 is undefined.
        if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) <= kExactIntegers)
            m_out += QString::number(static_cast<qint64>(number));
        else
            m_out += QString::number(number, 'g', QLocale::FloatingPointShortest);
    }

    void text(const QString &text)
    {
        m_out += u'"';
        // The room is worked out once, after the opening quote. Escapes written in the loop are
        // not counted against it, and the "characters" note of a cut text ends up inside the
        // quotes.
        for (const QChar c : cutForLog(text, textRoom())) {
            switch (c.unicode()) {
            case u'"':
                m_out += u"\\\"";
                break;
            case u'\\':
                m_out += u"\\\\";
                break;
            case u'\n':
                m_out += u"\\n";
                break;
            case u'\r':
                m_out += u"\\r";
                break;
            case u'\t':
                m_out += u"\\t";
                break;
            default:
                if (c.unicode() < 0x20)
                    m_out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    m_out += c;
            }
        }
        m_out += u'"';
    }

    LogCut m_cut;
    QString m_out;
};

} // namespace

QString cutForLog(const QString &text, qsizetype limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    // Sizes are in UTF-16 units, so a limit of 5 that falls between the two halves of a pair shows
    // 4. The note comes on top of the limit.
    qsizetype shown = limit;
    if (text.at(shown - 1).isHighSurrogate())
        --shown; // never half a character
    return text.left(shown) + QStringLiteral("… (%1 characters)").arg(text.size());
}

bool isSecretKey(QStringView key)
{
    const QStringView name = innermostName(key);
    for (QStringView secret : kSecretKeys) {
        if (name.compare(secret, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Recurses through maps, hashes and lists; a value of another type is returned as it is. A secret
// key's value is replaced whole, even if it is a container.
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
        // Decoded only for the check. "+" becomes a space before percent-decoding, so that an
        // encoded "%2B" remains a plus. The inner copy is there because replace() changes the
        // array it is called on.
        const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(rawKey).replace('+', ' ')));
        // The raw key is written back, so "user%5Btoken%5D=x" becomes "user%5Btoken%5D=***" and
        // the form stays encoded. A secret key without "=" gains "=***".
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
    // The fully encoded query is plain ASCII, so the Latin-1 conversions lose nothing.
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
    // JSON is recognised by parsing, whatever the content type says; the type matters only once
    // parsing has failed. A top-level "code" is replaced here, unlike in loggedReply.
    if (parseError.error == QJsonParseError::NoError) {
        const QVariant redacted = redactValue(document.toVariant());
        return QString::fromUtf8(QJsonDocument::fromVariant(redacted).toJson(QJsonDocument::Compact));
    }
    if (contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        return QString::fromUtf8(redactForm(body));
    return QStringLiteral("<%1 bytes>").arg(body.size());
}

QString loggedValue(const QJsonValue &value, const LogCut &cut)
{
    CutJsonWriter writer(cut);
    writer.value(value);
    return writer.take();
}

QString loggedReply(const QJsonValue &data, const QByteArray &body, const QByteArray &contentType, const LogCut &cut)
{
    if (data.isObject() || data.isArray()) {
        CutJsonWriter writer(cut);
        writer.value(data, true);
        return writer.take();
    }
    // Not JSON: a form is shown from its start, anything else by its size.
    if (!contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        return body.isEmpty() ? QString() : QStringLiteral("<%1 bytes>").arg(body.size());
    // The body is cut before it is redacted and converted, so a huge form costs no more than the
    // limit. The limit counts encoded bytes here, and the text limit is not applied.
    const bool cutShort = cut.lineLimit > 0 && body.size() > cut.lineLimit;
    QString shown = QString::fromUtf8(redactForm(cutShort ? body.left(cut.lineLimit) : body));
    if (cutShort)
        shown += lineEnd(cut);
    return shown;
}

QString redactText(const QString &text)
{
    // key=value as in URLs and forms; the key must be a whole word (not "barcode=").
    static const QRegularExpression pair(
        QStringLiteral("(?<![A-Za-z0-9_])(token|code|bizId|pwd|password)=([^&\\s\"']*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // The captured key is put back as it was written: "?Code=12&a=1" becomes "?Code=***&a=1". The
    // value ends at "&", white space or a quote.
    out.replace(pair, QStringLiteral("\\1=") + QString::fromLatin1(kRedacted));
    return out;
}

} // namespace http
