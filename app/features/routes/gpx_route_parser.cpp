#include "features/routes/gpx_route_parser.h"

#include "features/training/tcx/xml_document.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <string>

namespace tavrolo::routes {
namespace {

using tcx::XmlDocument;
using tcx::XmlElement;

const QString noPointsMessage = QStringLiteral("No GPX track or route points found in file.");

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// Length of the run of digits from `from`.
qsizetype digitRun(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end - from;
}

/// Whether the text is [sign] (digits [. digits] | . digits) [e [sign] digits].
bool isDecimalSyntax(QStringView text)
{
    qsizetype at = 0;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    const qsizetype whole = digitRun(text, at);
    at += whole;
    qsizetype fraction = 0;
    if (at < text.size() && text[at] == u'.') {
        fraction = digitRun(text, at + 1);
        at += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return false;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            ++at;
        const qsizetype exponent = digitRun(text, at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    return at == text.size();
}

std::optional<RoutePointInput> readPoint(const XmlElement &element)
{
    const auto latitudeText = element.attribute(u"lat");
    const auto longitudeText = element.attribute(u"lon");
    if (!latitudeText || !longitudeText)
        return std::nullopt;
    const auto latitude = parseGpxDecimal(*latitudeText);
    const auto longitude = parseGpxDecimal(*longitudeText);
    if (!latitude || !longitude || std::abs(*latitude) > 90.0 || std::abs(*longitude) > 180.0)
        return std::nullopt;
    RoutePointInput point{*latitude, *longitude, std::nullopt};
    if (const auto elevation = element.childByLocalName(u"ele"))
        point.elevation = parseGpxDecimal(elevation->text());
    return point;
}

std::vector<RoutePointInput> readPointsNamed(const std::vector<XmlElement> &elements,
                                             QStringView localName)
{
    std::vector<RoutePointInput> points;
    for (const XmlElement &element : elements) {
        if (element.localName() != localName)
            continue;
        if (auto point = readPoint(element))
            points.push_back(*point);
    }
    return points;
}

std::vector<RoutePointInput> withoutConsecutiveDuplicates(std::vector<RoutePointInput> points)
{
    if (points.size() < 2)
        return points;
    std::vector<RoutePointInput> kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const RoutePointInput &last = kept.back();
        if (points[i].latitude != last.latitude || points[i].longitude != last.longitude)
            kept.push_back(points[i]);
    }
    return kept;
}

common::Result<std::vector<RoutePointInput>, GpxError>
pointsOf(const std::vector<XmlElement> &elements)
{
    std::vector<RoutePointInput> points = readPointsNamed(elements, u"trkpt");
    if (points.empty())
        points = readPointsNamed(elements, u"rtept");
    if (points.empty())
        return common::Failure{GpxError{GpxErrorKind::Format, noPointsMessage}};
    return withoutConsecutiveDuplicates(std::move(points));
}

std::optional<QString> nameOf(const std::vector<XmlElement> &elements)
{
    for (const XmlElement &element : elements) {
        if (element.localName() != u"name")
            continue;
        const QString name = element.text().trimmed().toString();
        return name.isEmpty() ? std::nullopt : std::optional(name);
    }
    return std::nullopt;
}

common::Result<XmlDocument, GpxError> readDocument(const QString &text)
{
    auto document = XmlDocument::parse(text);
    if (!document)
        return common::Failure{GpxError{GpxErrorKind::InvalidXml, document.error()}};
    return std::move(document).value();
}

} // namespace

std::optional<double> parseGpxDecimal(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (!isDecimalSyntax(trimmed))
        return std::nullopt;
    // The syntax check leaves ASCII only; from_chars takes no leading plus.
    const QStringView digits = trimmed.front() == u'+' ? trimmed.mid(1) : trimmed;
    std::string ascii(static_cast<std::size_t>(digits.size()), '\0');
    for (qsizetype i = 0; i < digits.size(); ++i)
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(digits[i].unicode());
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

common::Result<std::vector<RoutePointInput>, GpxError> parseGpxRoutePoints(const QString &text)
{
    auto document = readDocument(text);
    if (!document)
        return common::Failure{document.error()};
    return pointsOf(document.value().elements());
}

std::optional<QString> parseGpxRouteName(const QString &text)
{
    auto document = readDocument(text);
    if (!document)
        return std::nullopt;
    return nameOf(document.value().elements());
}

common::Result<GpxRouteContent, GpxError> parseGpxRoute(const QString &text)
{
    auto document = readDocument(text);
    if (!document)
        return common::Failure{document.error()};
    const std::vector<XmlElement> elements = document.value().elements();
    auto points = pointsOf(elements);
    if (!points)
        return common::Failure{points.error()};
    return GpxRouteContent{std::move(points).value(), nameOf(elements)};
}

common::Result<QString, GpxError> decodeGpxBytes(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return common::Failure{
            GpxError{GpxErrorKind::Decoding, QStringLiteral("The file is not valid UTF-8 text.")}};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace tavrolo::routes
