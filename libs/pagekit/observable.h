#pragma once

// The one observable pattern of the app: state is a plain Q_PROPERTY with a NOTIFY signal, a
// [[nodiscard]] getter and a private setter written with one of the two helpers below.
//
//   Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
//   [[nodiscard]] int pendingCount() const { return m_pendingCount; }
//   void setPendingCount(int value) { pagekit::assign(this, m_pendingCount, value, &X::pendingCountChanged); }
//
// - assign(): a value set to what it already holds does not notify (plain values, texts, lists
//   of plain values: anything with operator==).
// - replace(): a whole model value (a gadget, a list of gadgets, an object handle that was
//   reloaded) always notifies, even when it compares equal, because its content may have been
//   rebuilt behind the same identity.

#include <utility>

namespace pagekit {

/// Stores `value` in `member` and emits `changed` only when the value differs. Returns whether
/// it changed.
template <class Object, class Member, class Value, class Signal>
bool assign(Object *object, Member &member, Value &&value, Signal changed)
{
    if (member == value)
        return false;
    member = std::forward<Value>(value);
    (object->*changed)();
    return true;
}

/// Stores `value` in `member` and always emits `changed` (a whole model value was replaced).
template <class Object, class Member, class Value, class Signal>
void replace(Object *object, Member &member, Value &&value, Signal changed)
{
    member = std::forward<Value>(value);
    (object->*changed)();
}

} // namespace pagekit
