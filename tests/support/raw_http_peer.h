#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

/// A bare TCP peer that reads whole HTTP/1.1 requests and then misbehaves the same way on every
/// one: it never answers, closes the connection, resets it, or answers bytes that are no HTTP.
/// Unlike FakeHttpServer it speaks no HTTP itself, so what the client puts on the wire is all it
/// sees. Lives in the test's thread; listens on a free loopback port.
class RawHttpPeer : public QObject
{
    Q_OBJECT
public:
    enum class Behaviour { NeverAnswer, Close, Reset, Garbage };

    explicit RawHttpPeer(Behaviour behaviour, QObject *parent = nullptr);
    ~RawHttpPeer() override;

    [[nodiscard]] bool listen();
    [[nodiscard]] QUrl url(const QString &path = {}) const;
    /// The request lines ("POST /x HTTP/1.1") of the requests read so far, in order.
    [[nodiscard]] QList<QByteArray> requestLines() const { return m_requestLines; }
    [[nodiscard]] int requestCount() const { return int(m_requestLines.size()); }
    /// The head (request line and header fields) of every request read so far.
    [[nodiscard]] QList<QByteArray> heads() const { return m_heads; }

private:
    void onReadyRead(QTcpSocket *socket);
    void misbehave(QTcpSocket *socket);

    Behaviour m_behaviour;
    QTcpServer m_server;
    QList<QByteArray> m_requestLines;
    QList<QByteArray> m_heads;
};
