#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QGeoPositionInfoSource;
class QGeoPositionInfo;

namespace plugins::geolocation {

/// One report of the phone's position.
struct Position
{
    double lat = 0;
    double lng = 0;
    double accuracy = 0; ///< metres, 0 when unknown
    double heading = 0;  ///< degrees clockwise from north, 0 when unknown
};

/// Where the phone's position comes from on this machine: a "lat,lng" fixed position from the
/// settings when one is set, else the positioning system's default source when there is one, else
/// nothing. Reports arrive through positionChanged; the fixed position is reported once, on the
/// event loop after start(), and is the last position from start() on.
class PositionProvider : public QObject
{
    Q_OBJECT
public:
    enum class Kind { None, Fixed, System };

    explicit PositionProvider(QObject *parent = nullptr);
    ~PositionProvider() override;

    /// Reads "lat,lng"; nullopt for anything else (including out-of-range or non-finite values).
    static std::optional<Position> parseFixed(const QString &text);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::optional<Position> last() const { return m_last; }
    void start();
    void stop();

Q_SIGNALS:
    void positionChanged(const plugins::geolocation::Position &position);

private:
    void report(const Position &position);

    Kind m_kind = Kind::None;
    std::optional<Position> m_fixed;
    QGeoPositionInfoSource *m_source = nullptr;
    std::optional<Position> m_last;
    bool m_running = false;
};

} // namespace plugins::geolocation
