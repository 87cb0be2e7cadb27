/*
 * Turns a byte stream into requests with a state machine that consumes one buffer from the front.
 * feed() appends bytes and advance() moves through request line, headers and body, checking limits
 * on the way; headersDone() sets the body length the last stage waits for. Both Complete and
 * Refused stop feed() from taking more, and takeRequest() resets the per-request fields before
 * reading on.
 */
#include "http/http_request_parser.h"

namespace tavrolo::http {

namespace {

bool isTokenChar(char c)
{
    if (c >= 'a' && c <= 'z')
        return true;
    if (c >= 'A' && c <= 'Z')
        return true;
    if (c >= '0' && c <= '9')
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible characters only: a target with blanks or control bytes is no target.
bool isTarget(QByteArrayView text)
{
    if (text.isEmpty() || text.front() != '/')
        return false;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the test below; the
        // cast lets them pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Takes digits only, so a sign or a list such as "5, 5" gives nullopt. Eighteen digits stay below
// 10^18, which a 64-bit qsizetype holds without overflow.
std::optional<qsizetype> parseLength(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

HttpRequestParser::HttpRequestParser(HttpServerLimits limits)
    : m_limits(limits)
{}

HttpRequestParser::State HttpRequestParser::feed(QByteArrayView bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    return m_state = advance();
}

HttpServerRequest HttpRequestParser::takeRequest()
{
    HttpServerRequest taken = std::move(m_request);
    m_request = {};
    m_stage = Stage::RequestLine;
    m_headerBytes = 0;
    m_headerLines = 0;
    m_bodyLength = 0;
    m_state = State::NeedMore;
    // The next request may already be buffered whole, so it is read now rather than on the next
    // feed(); the state can be Complete again on return.
    m_state = advance();
    return taken;
}

// Clearing the buffer invalidates views into it, so callers return at once.
HttpRequestParser::State HttpRequestParser::refuse(int status, const QString &message)
{
    m_refusal = {status, message};
    m_buffer.clear();
    return State::Refused;
}

HttpRequestParser::State HttpRequestParser::advance()
{
    while (true) {
        // Handled before the newline search, because body bytes may contain newlines. A length of
        // 0 completes here without further input.
        if (m_stage == Stage::Body) {
            if (m_buffer.size() < m_bodyLength)
                return State::NeedMore;
            m_request.body = m_buffer.left(m_bodyLength);
            m_buffer.remove(0, m_bodyLength);
            return State::Complete;
        }
        const qsizetype end = m_buffer.indexOf('\n');
        // Without a newline, all buffered bytes count as the line so far, so an endless line meets
        // its limit. "GET / HTTP/1.1" with CR LF has end 15 and counts 16.
        const std::size_t available =
            end < 0 ? static_cast<std::size_t>(m_buffer.size()) : static_cast<std::size_t>(end + 1);
        if (m_stage == Stage::RequestLine) {
            if (available > m_limits.maxRequestLineBytes)
                return refuse(414, QStringLiteral("Request line too long"));
        } else if (m_headerBytes + available > m_limits.maxHeaderBytes) {
            return refuse(431, QStringLiteral("Request header fields too large"));
        }
        if (end < 0)
            return State::NeedMore;
        // This view points into m_buffer, so the line must be read before remove() shifts the
        // bytes.
        QByteArrayView line(m_buffer.constData(), end);
        if (line.endsWith('\r'))
            line.chop(1);
        if (m_stage == Stage::RequestLine) {
            // Blank lines before a request are tolerated, as RFC 9112 allows.
            if (!line.isEmpty() && !readRequestLine(line))
                return refuse(400, QStringLiteral("Malformed request line"));
            if (!line.isEmpty())
                m_stage = Stage::Headers;
            m_buffer.remove(0, end + 1);
            continue;
        }
        // Sums over the whole header block, line ends and closing blank line included.
        m_headerBytes += available;
        if (line.isEmpty()) {
            m_buffer.remove(0, end + 1);
            // Unless refused, the stage is now Body, and the next pass looks for the body in what
            // is already buffered.
            const State state = headersDone();
            if (state == State::Refused)
                return state;
            continue;
        }
        if (++m_headerLines > m_limits.maxHeaderLines)
            return refuse(431, QStringLiteral("Too many request header fields"));
        if (!readHeaderLine(line))
            return refuse(400, QStringLiteral("Malformed header field"));
        m_buffer.remove(0, end + 1);
    }
}

bool HttpRequestParser::readRequestLine(QByteArrayView line)
{
    // Exactly two spaces are accepted. In "GET /a HTTP/1.1" they sit at 3 and 6, so the target is
    // the 2 bytes from 4.
    const qsizetype first = line.indexOf(' ');
    if (first <= 0)
        return false;
    const qsizetype second = line.indexOf(' ', first + 1);
    if (second < 0 || line.indexOf(' ', second + 1) >= 0)
        return false;
    const QByteArrayView method = line.first(first);
    const QByteArrayView target = line.sliced(first + 1, second - first - 1);
    const QByteArrayView version = line.sliced(second + 1);
    if (!isToken(method) || !isTarget(target))
        return false;
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return false;
    m_request.method = method.toByteArray();
    m_request.target = target.toByteArray();
    m_request.version = version.toByteArray();
    return true;
}

bool HttpRequestParser::readHeaderLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    // The name is not trimmed: a blank before the colon or at the line's start fails isToken().
    const QByteArrayView name = line.first(colon);
    if (!isToken(name))
        return false;
    const QByteArrayView value = trimmed(line.sliced(colon + 1));
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
            return false;
    }
    m_request.headers.emplace_back(name.toByteArray(), value.toByteArray());
    return true;
}

HttpRequestParser::State HttpRequestParser::headersDone()
{
    // Tested first, so a request carrying both this header and Content-Length is refused too.
    if (m_request.header("transfer-encoding"))
        return refuse(411, QStringLiteral("Content-Length is required"));
    std::optional<qsizetype> length;
    for (const auto &[name, value] : m_request.headers) {
        if (name.compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<qsizetype> parsed = parseLength(value);
        // Repeated fields must agree: 5 and 5 give 5, while 5 and 6 are refused.
        if (!parsed || (length && *length != *parsed))
            return refuse(400, QStringLiteral("Invalid Content-Length"));
        length = parsed;
    }
    // Only POST must announce a length; other methods without one get an empty body.
    if (!length && m_request.method == "POST")
        return refuse(411, QStringLiteral("Content-Length is required"));
    const qsizetype bodyLength = length.value_or(0);
    if (static_cast<std::size_t>(bodyLength) > m_limits.maxBodyBytes)
        return refuse(413, QStringLiteral("Request body too large"));
    m_bodyLength = bodyLength;
    m_stage = Stage::Body;
    return State::NeedMore;
}

} // namespace tavrolo::http
