#pragma once

#include "support/wait_for.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QTcpSocket>

#include <memory>

namespace tavrolo::testing {

/// One answer as it came over the socket.
struct RawHttpAnswer
{
    int status = 0;
    /// Header names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
    /// Whether the server closed the connection after the answer.
    bool closed = false;
};

/// A client that writes exactly the bytes it is given and reads answers off a kept-open
/// connection: for testing what a server does with what no polite client would send.
class RawHttpConnection final
{
public:
    explicit RawHttpConnection(quint16 port)
        : m_socket(std::make_unique<QTcpSocket>())
    {
        m_socket->connectToHost(QHostAddress::LocalHost, port);
        m_connected = m_socket->waitForConnected(3000);
    }

    [[nodiscard]] bool connected() const { return m_connected; }

    [[nodiscard]] QTcpSocket &socket() { return *m_socket; }

    void send(const QByteArray &bytes)
    {
        m_socket->write(bytes);
        m_socket->flush();
    }

    /// The next whole answer, or status 0 when none came in time.
    RawHttpAnswer next(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                       bool headRequest = false)
    {
        RawHttpAnswer answer;
        const bool complete = waitFor(
            [&] {
                m_buffer += m_socket->readAll();
                return parse(answer, headRequest)
                       || m_socket->state() == QAbstractSocket::UnconnectedState;
            },
            timeout);
        if (complete && answer.status == 0)
            parse(answer, headRequest);
        m_buffer += m_socket->readAll();
        answer.closed = m_socket->state() == QAbstractSocket::UnconnectedState;
        return answer;
    }

    /// Whether the server closes the connection within the time.
    bool closedWithin(std::chrono::milliseconds timeout)
    {
        return waitFor(
            [&] {
                m_buffer += m_socket->readAll();
                return m_socket->state() == QAbstractSocket::UnconnectedState;
            },
            timeout);
    }

private:
    bool parse(RawHttpAnswer &answer, bool headRequest)
    {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        RawHttpAnswer parsed;
        parsed.status = lines.front().split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            parsed.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length =
            headRequest ? 0 : parsed.headers.value("content-length").toLongLong();
        if (m_buffer.size() < end + 4 + length)
            return false;
        parsed.body = m_buffer.mid(end + 4, length);
        m_buffer.remove(0, end + 4 + length);
        answer = parsed;
        return true;
    }

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    bool m_connected = false;
};

/// One request on a connection of its own.
inline RawHttpAnswer rawHttpExchange(quint16 port, const QByteArray &bytes)
{
    RawHttpConnection connection(port);
    connection.send(bytes);
    return connection.next();
}

} // namespace tavrolo::testing
