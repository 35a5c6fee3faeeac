#pragma once

#include "data/models/board_models.h"

#include <QString>
#include <QVariantMap>

namespace app {

/// What one row of the ranking list shows, computed from its RankingModel.
struct RankingRow
{
    /// The medal of places 1-3 ("qrc:/assets/images/gold.png", silver, copper); empty otherwise.
    QString medal;
    /// The place as text when there is no medal ("" when the entry has no place).
    QString place;
    QString name;
    /// "taskCount" as text ("-" when absent).
    QString taskCount;
    /// "onTimeRate" in its shortest decimal form followed by "%" (98.5%, 100.0%; "-" when absent).
    QString rate;

    friend bool operator==(const RankingRow &, const RankingRow &) = default;
    [[nodiscard]] QVariantMap toQml() const;
};

class RankingDisplay
{
public:
    RankingDisplay() = delete;

    /// On the vehicle board, a name longer than this loses its first this-many characters (the
    /// vehicle's common prefix).
    static constexpr int kVehiclePrefixLength = 6;
    static inline const QString kNoName = QStringLiteral("无名氏");

    [[nodiscard]] static RankingRow row(const RankingModel &model, bool vehicleBoard);
    /// A floating-point number in its shortest round-trip form, always with a decimal point:
    /// 98.5 -> "98.5", 100 -> "100.0".
    [[nodiscard]] static QString decimalText(double value);
    /// "yyyy-MM-dd" of a date-time.
    [[nodiscard]] static QString dayText(const QDateTime &dateTime);
};

} // namespace app
