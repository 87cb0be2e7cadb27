#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <stdexcept>

namespace tavrolo::agent_llm {

/// The stream held bytes that are not UTF-8.
class MalformedStreamError final : public std::runtime_error
{
public:
    MalformedStreamError();
};

/// Cuts a server-sent-event body into lines as its pieces arrive: the bytes are decoded as
/// UTF-8 across pieces (a code point split between two pieces is decoded once), and a line is
/// handed out once its "\n" has arrived. Work per piece is in proportion to the piece, so one
/// long line fed byte by byte stays linear.
class SseLineReader final
{
public:
    /// The lines the piece completed, without their "\n". Throws MalformedStreamError.
    [[nodiscard]] QStringList feed(QByteArrayView piece);

    /// The text after the last "\n", not yet a line.
    [[nodiscard]] QString pending() const { return m_pending; }

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_pending;
    /// Where the search for the next "\n" goes on; everything before it has none.
    qsizetype m_scanned = 0;
};

} // namespace tavrolo::agent_llm
