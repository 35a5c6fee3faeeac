/*
 * Chooses one position source at construction, a fixed position from the environment or else the
 * system's default, and keeps the latest position from it. Nothing is reported until start() is
 * called. Both sources go through report(), which stores the position and emits the signal.
 */
#include "geolocation/native/position_provider.h"

#include "geolocation/geolocation_channel.h"

#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QTimer>

#include <cmath>

namespace plugins::geolocation {

Q_LOGGING_CATEGORY(GeolocationLog, "plugins.geolocation")

std::optional<Position> PositionProvider::parseFixed(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly two parts: "52.1,4.3" passes, while "52.1" and "52.1,4.3,7" are refused.
    if (parts.size() != 2)
        return std::nullopt;
    bool okLat = false;
    bool okLng = false;
    const double lat = parts[0].trimmed().toDouble(&okLat);
    const double lng = parts[1].trimmed().toDouble(&okLng);
    if (!okLat || !okLng || !std::isfinite(lat) || !std::isfinite(lng) || std::abs(lat) > 90 || std::abs(lng) > 180)
        return std::nullopt;
    return Position{lat, lng, 0, 0};
}

PositionProvider::PositionProvider(QObject *parent)
    : QObject(parent)
{
    const QString fixed = qEnvironmentVariable(kFixedPositionEnv);
    if (!fixed.isEmpty()) {
        m_fixed = parseFixed(fixed);
        if (m_fixed) {
            m_kind = Kind::Fixed;
            // No system source is created in this case, so m_source stays null. A malformed value
            // does not return here and falls through to the system source.
            return;
        }
        qCWarning(GeolocationLog) << "fixed position is not \"lat,lng\":" << fixed;
    }
    m_source = QGeoPositionInfoSource::createDefaultSource(this);
    if (m_source) {
        m_kind = Kind::System;
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            // An invalid update is dropped, so the last good position stays.
            if (!info.isValid())
                return;
            Position p{info.coordinate().latitude(), info.coordinate().longitude(), 0, 0};
            if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
                p.accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
            if (info.hasAttribute(QGeoPositionInfo::Direction))
                p.heading = info.attribute(QGeoPositionInfo::Direction);
            report(p);
        });
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [](QGeoPositionInfoSource::Error error) {
            qCInfo(GeolocationLog) << "position source error" << error;
        });
    }
}

PositionProvider::~PositionProvider() = default;

void PositionProvider::start()
{
    if (m_running)
        return;
    m_running = true;
    if (m_kind == Kind::Fixed) {
        m_last = m_fixed; // known at once: asked right after the start, it is there
        // Deferred to the event loop, so a listener connected just after start() still hears it. A
        // stop() before then suppresses the report through m_running.
        QTimer::singleShot(0, this, [this] {
            if (m_running)
                report(*m_fixed);
        });
    } else if (m_source) {
        m_source->startUpdates();
    }
}

void PositionProvider::stop()
{
    // m_last is left alone, so last() still answers after stopping.
    m_running = false;
    if (m_source)
        m_source->stopUpdates();
}

void PositionProvider::report(const Position &position)
{
    // Stored before the signal, so a slot that calls last() sees the new position.
    m_last = position;
    Q_EMIT positionChanged(position);
}

} // namespace plugins::geolocation
