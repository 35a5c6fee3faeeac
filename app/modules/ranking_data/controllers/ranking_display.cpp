/*
 * Turns a ranking entry into the texts one row shows and packs that row into a map for QML. Rows
 * are built from the model alone, with fallbacks for absent fields, and no state is kept between
 * calls.
 */
#include "modules/ranking_data/controllers/ranking_display.h"

#include <QDateTime>
#include <QLocale>

namespace app {

QVariantMap RankingRow::toQml() const
{
    return {{QStringLiteral("medal"), medal},
            {QStringLiteral("place"), place},
            {QStringLiteral("name"), name},
            {QStringLiteral("taskCount"), taskCount},
            {QStringLiteral("rate"), rate}};
}

RankingRow RankingDisplay::row(const RankingModel &model, bool vehicleBoard)
{
    RankingRow row;
    // A missing place counts as 0 and reaches the default branch, where the text stays empty.
    // Place 2 gives silver and no text; place 4 gives "4" and no medal.
    switch (model.ranking.value_or(0)) {
    case 1:
        row.medal = QStringLiteral("qrc:/assets/images/gold.png");
        break;
    case 2:
        row.medal = QStringLiteral("qrc:/assets/images/silver.png");
        break;
    case 3:
        row.medal = QStringLiteral("qrc:/assets/images/copper.png");
        break;
    default:
        row.place = model.ranking ? QString::number(*model.ranking) : QString();
        break;
    }
    // The length must exceed the prefix, so a name is never cut to nothing: "ABCDEF7" shows "7",
    // while "ABCDEF" stays whole.
    if (!model.name || model.name->isEmpty())
        row.name = kNoName;
    else if (vehicleBoard && model.name->size() > kVehiclePrefixLength)
        row.name = model.name->mid(kVehiclePrefixLength);
    else
        row.name = *model.name;
    row.taskCount = model.taskCount ? QString::number(*model.taskCount) : QStringLiteral("-");
    row.rate = model.onTimeRate ? decimalText(*model.onTimeRate) + QLatin1Char('%') : QStringLiteral("-");
    return row;
}

QString RankingDisplay::decimalText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Only a bare integer text takes the suffix; after an exponent, as in "1e+30", it would spoil
    // the number.
    const bool plain = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))
                       && !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan"));
    if (plain)
        text += QStringLiteral(".0");
    return text;
}

QString RankingDisplay::dayText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace app
