#pragma once

// Lets GoogleTest print QString values in failure messages as text rather than bytes.
#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
