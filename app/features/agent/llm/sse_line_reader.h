#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <stdexcept>
#include <vector>

namespace tavrolo::agent_llm {

/// The stream held bytes that are not UTF-8.
class MalformedStreamError final : public std::runtime_error
{
public:
    MalformedStreamError();
};

/// The answer grew past a size it may not have.
class AnswerTooLargeError final : public std::runtime_error
{
public:
    explicit AnswerTooLargeError(qint64 limit);

    [[nodiscard]] qint64 limit() const { return m_limit; }

private:
    qint64 m_limit;
};

/// Cuts a server-sent-event body into lines as its pieces arrive. The bytes wait in a buffer
/// until their line's "\n" has arrived; a "\n" never stands inside a UTF-8 sequence, so a code
/// point split between two pieces is checked once, whole, with its line. Work per piece is in
/// proportion to the piece, so one long line fed byte by byte stays linear.
class SseLineReader final
{
public:
    /// No line of a stream is longer: a chunk this large is refused unread anyway, so a line
    /// that grows past it is not kept waiting for its end.
    static constexpr qsizetype maxLineBytes = qsizetype{2} << 20;

    /// The lines the piece completed, without their "\n", each valid UTF-8. Throws
    /// MalformedStreamError, and AnswerTooLargeError for a line longer than maxLineBytes.
    [[nodiscard]] std::vector<QByteArray> feed(QByteArrayView piece);

    /// As feed, handing each line to onLine as it is found (the view lasts for the call).
    template<typename OnLine>
    void feed(QByteArrayView piece, OnLine &&onLine)
    {
        m_pending.append(piece);
        qsizetype start = 0;
        bool stopped = false;
        for (qsizetype end = m_pending.indexOf('\n', m_scanned); end >= 0;
             end = m_pending.indexOf('\n', start)) {
            const QByteArrayView line = QByteArrayView(m_pending).sliced(start, end - start);
            start = end + 1;
            if (!line.isValidUtf8())
                throw MalformedStreamError();
            if (!onLine(line)) {
                stopped = true;
                break;
            }
        }
        if (start > 0)
            m_pending.remove(0, start);
        m_scanned = m_pending.size();
        if (!stopped && m_pending.size() > maxLineBytes)
            throw AnswerTooLargeError(maxLineBytes);
    }

    /// The bytes after the last "\n", not yet a line.
    [[nodiscard]] QByteArray pending() const { return m_pending; }

private:
    QByteArray m_pending;
    /// Where the search for the next "\n" goes on; everything before it has none.
    qsizetype m_scanned = 0;
};

} // namespace tavrolo::agent_llm
