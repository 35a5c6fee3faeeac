#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace http {

/// An ordered list of HTTP header fields whose names compare case-insensitively.
class Headers
{
public:
    using Field = QPair<QByteArray, QByteArray>;

    Headers() = default;
    Headers(std::initializer_list<Field> fields);

    /// Sets `name` to `value`, replacing every field of that name (keeps the first one's place).
    void set(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);
    [[nodiscard]] bool contains(const QByteArray &name) const;
    /// The value of the first field called `name`, or a null array.
    [[nodiscard]] QByteArray value(const QByteArray &name) const;
    [[nodiscard]] const QList<Field> &fields() const { return m_fields; }
    [[nodiscard]] bool isEmpty() const { return m_fields.isEmpty(); }
    [[nodiscard]] qsizetype size() const { return m_fields.size(); }

    friend bool operator==(const Headers &, const Headers &) = default;

private:
    QList<Field> m_fields;
};

} // namespace http
