#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace app {

/// A photo from the network, drawn fitted whole into the item, with its download's progress:
/// bytes received and the total the server announced (-1 when it gives none).
class NetworkPhoto : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qint64 received READ received NOTIFY progressChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY progressChanged)
    /// received / total; 0 before the first report and while the total is unknown.
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    /// Loading without a known total: the ring can only spin.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY progressChanged)
public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit NetworkPhoto(QQuickItem *parent = nullptr);
    ~NetworkPhoto() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] qint64 received() const { return m_received; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] qreal progress() const;
    [[nodiscard]] bool indeterminate() const { return m_status == Status::Loading && m_total <= 0; }
    [[nodiscard]] QImage image() const { return m_image; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();
    void progressChanged();

private:
    void load();
    void setStatus(Status status);

    QUrl m_source;
    Status m_status = Status::Null;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QImage m_image;
    QByteArray m_bytes; ///< what arrived so far
    QPointer<QNetworkReply> m_reply;
};

/// A round progress ring: the share `value` of the circle, or a quarter arc while
/// `indeterminate` (the view spins it).
class ProgressRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(bool indeterminate READ indeterminate WRITE setIndeterminate NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
public:
    explicit ProgressRing(QQuickItem *parent = nullptr);
    [[nodiscard]] qreal value() const { return m_value; }
    void setValue(qreal value);
    [[nodiscard]] bool indeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool on);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    qreal m_value = 0;
    bool m_indeterminate = false;
    QColor m_color = Qt::white;
};

} // namespace app
