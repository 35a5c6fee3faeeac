/*
 * Keeps header fields in insertion order and looks them up by linear search, ignoring case. Both
 * the constructor and set() go through the same replacement step, so a name is stored at most
 * once.
 */
#include "http/headers.h"

namespace http {

namespace {

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

Headers::Headers(std::initializer_list<Field> fields)
{
    // Duplicates in the list collapse: A=1, B=2, a=3 ends as A=3, B=2.
    for (const Field &field : fields)
        set(field.first, field.second);
}

void Headers::set(const QByteArray &name, const QByteArray &value)
{
    bool placed = false;
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (!sameName(it->first, name)) {
            ++it;
        } else if (!placed) {
            // Only the value changes; the name keeps the spelling it was first stored with.
            it->second = value;
            placed = true;
            ++it;
        } else {
            it = m_fields.erase(it);
        }
    }
    if (!placed)
        m_fields.append({name, value});
}

void Headers::remove(const QByteArray &name)
{
    m_fields.removeIf([&](const Field &field) { return sameName(field.first, name); });
}

bool Headers::contains(const QByteArray &name) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(),
                       [&](const Field &field) { return sameName(field.first, name); });
}

QByteArray Headers::value(const QByteArray &name) const
{
    for (const Field &field : m_fields) {
        if (sameName(field.first, name))
            return field.second;
    }
    // An empty stored value looks much the same to callers that test isEmpty(); contains() tells
    // the two apart.
    return {};
}

} // namespace http
