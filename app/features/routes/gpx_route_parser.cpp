/*
 * Turns GPX bytes into text, and GPX text into route points and a name. The text entry points open
 * the XML through readDocument, so a malformed document ends in the same kind of failure for each
 * of them. parseGpxRoute then walks the elements once with scan, and pointsOf picks track points
 * before route points. Elements are recognised by local name alone, without a look at their parent
 * or namespace. A point with missing or unusable coordinates is dropped without failing the file;
 * a Format error comes only when no point is left.
 */
#include "features/routes/gpx_route_parser.h"

#include "features/training/tcx/xml_document.h"

#include <QStringDecoder>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace tavrolo::routes {
namespace {

using tcx::XmlDocument;
using tcx::XmlElement;

const QString noPointsMessage = QStringLiteral("No GPX track or route points found in file.");

// Compares against ASCII on purpose: QChar::isDigit also accepts digits of other scripts, and
// parseGpxDecimal narrows each character to a char, which would garble those.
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
    // The position moves over one part of the number at a time. For "-12.5e3" it goes to 1 after
    // the sign, 3 after the whole part, 5 after the fraction and 7 after the exponent, which is
    // the length, so the text passes.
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
    // One side of the dot may be empty, so "5." and ".5" pass while "." fails. Empty text fails
    // here too, and parseGpxDecimal relies on that when it looks at the first character.
    if (whole == 0 && fraction == 0)
        return false;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            ++at;
        const qsizetype exponent = digitRun(text, at);
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (exponent == 0)
            return false;
        at += exponent;
    }
    // Anything left over makes the text invalid, such as the comma in "1,5" or the unit in "12m".
    return at == text.size();
}

// Gives no value when a coordinate is missing, unreadable or out of range, which the scan treats
// as a point to skip. A bad elevation is milder: the point stays, without an elevation.
std::optional<RoutePointInput> readPoint(const XmlElement &element)
{
    const auto latitudeText = element.attributeView(u"lat");
    const auto longitudeText = element.attributeView(u"lon");
    if (!latitudeText || !longitudeText)
        return std::nullopt;
    const auto latitude = parseGpxDecimal(*latitudeText);
    const auto longitude = parseGpxDecimal(*longitudeText);
    // The limits themselves are valid, so a latitude of 90 or a longitude of -180 is kept. The
    // null checks must stand first, as the range checks read the values.
    if (!latitude || !longitude || std::abs(*latitude) > 90.0 || std::abs(*longitude) > 180.0)
        return std::nullopt;
    RoutePointInput point{*latitude, *longitude, std::nullopt};
    if (const auto elevation = element.childByLocalName(u"ele"))
        point.elevation = parseGpxDecimal(elevation->text());
    return point;
}

/// Appends a point unless it repeats the coordinates of the last one.
void appendUnlessRepeated(std::vector<RoutePointInput> &points, const RoutePointInput &point)
{
    // The comparison is exact and looks only at the last kept point: A, A, B, A becomes A, B, A,
    // so a loop still closes. Elevation is not compared; the first of two equal points keeps its
    // own and the second one's is lost.
    if (!points.empty() && points.back().latitude == point.latitude
        && points.back().longitude == point.longitude)
        return;
    points.push_back(point);
}

/// What one pass over the elements finds: the track points, the route points (only gathered
/// while there is no track point, as they are used only then) and the first name element.
struct GpxScan
{
    std::vector<RoutePointInput> trackPoints;
    std::vector<RoutePointInput> routePoints;
    std::optional<XmlElement> name;
};

GpxScan scan(const XmlDocument &document)
{
    GpxScan found;
    for (const XmlElement &element : document.elements()) {
        const QStringView localName = element.localName();
        if (localName == u"trkpt") {
            if (auto point = readPoint(element))
                appendUnlessRepeated(found.trackPoints, *point);
        } else if (localName == u"rtept") {
            // Skipping only saves work. Route points met before the first track point are already
            // in the list, and pointsOf passes over them.
            if (!found.trackPoints.empty())
                continue;
            if (auto point = readPoint(element))
                appendUnlessRepeated(found.routePoints, *point);
        } else if (localName == u"name" && !found.name) {
            // The first name element wins even when it is blank; trimmedName then reports no name,
            // and later name elements are not tried.
            found.name = element;
        }
    }
    return found;
}

// Moves the chosen list out of the scan, so it can be called once per scan. The name in the scan
// is left intact, and parseGpxRoute reads it afterwards.
common::Result<std::vector<RoutePointInput>, GpxError> pointsOf(GpxScan &found)
{
    if (!found.trackPoints.empty())
        return std::move(found.trackPoints);
    if (!found.routePoints.empty())
        return std::move(found.routePoints);
    return common::Failure{GpxError{GpxErrorKind::Format, noPointsMessage}};
}

std::optional<QString> trimmedName(const std::optional<XmlElement> &element)
{
    if (!element)
        return std::nullopt;
    const QString name = element->text().trimmed().toString();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

// Finds the same element that scan would keep, but stops there and reads no points. That lets
// parseGpxRouteName return a name for a document that parseGpxRoute refuses for having no points.
std::optional<XmlElement> firstNameElement(const XmlDocument &document)
{
    for (const XmlElement &element : document.elements()) {
        if (element.localName() == u"name")
            return element;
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

// The syntax is checked first because from_chars alone would accept "inf" and "nan" and would stop
// quietly at the first character that does not fit. It also ignores the locale, so the decimal
// separator is a dot everywhere.
std::optional<double> parseGpxDecimal(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (!isDecimalSyntax(trimmed))
        return std::nullopt;
    // The syntax check leaves ASCII only; from_chars takes no leading plus.
    const QStringView digits = trimmed.front() == u'+' ? trimmed.mid(1) : trimmed;
    // Coordinates fit the buffer on the stack; only an unusually long number needs the heap.
    constexpr std::size_t shortLength = 32;
    std::array<char, shortLength> shortBuffer{};
    std::string longBuffer;
    const auto length = static_cast<std::size_t>(digits.size());
    char *ascii = shortBuffer.data();
    // A number of exactly 32 characters still fits the short buffer, since from_chars works up to
    // an end pointer and needs no terminating zero.
    if (length > shortLength) {
        longBuffer.resize(length);
        ascii = longBuffer.data();
    }
    for (std::size_t i = 0; i < length; ++i)
        ascii[i] = static_cast<char>(digits[static_cast<qsizetype>(i)].unicode());
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii, ascii + length, value);
    // Well-formed text can still fail here: "1e999" has valid syntax but exceeds what a double can
    // hold.
    if (error != std::errc() || end != ascii + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

common::Result<std::vector<RoutePointInput>, GpxError> parseGpxRoutePoints(const QString &text)
{
    auto document = readDocument(text);
    if (!document)
        return common::Failure{document.error()};
    GpxScan found = scan(document.value());
    return pointsOf(found);
}

std::optional<QString> parseGpxRouteName(const QString &text)
{
    auto document = readDocument(text);
    if (!document)
        return std::nullopt;
    return trimmedName(firstNameElement(document.value()));
}

common::Result<GpxRouteContent, GpxError> parseGpxRoute(const QString &text)
{
    auto document = readDocument(text);
    if (!document)
        return common::Failure{document.error()};
    GpxScan found = scan(document.value());
    auto points = pointsOf(found);
    if (!points)
        return common::Failure{points.error()};
    return GpxRouteContent{std::move(points).value(), trimmedName(found.name)};
}

common::Result<QString, GpxError> decodeGpxBytes(const QByteArray &bytes)
{
    // The whole file is decoded in one call, so no state is carried over; with this flag a
    // multi-byte sequence cut off at the end counts as an error instead of waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder returns a lazy object, and the conversion runs when it becomes a QString. The
    // type must therefore stay spelled out, as with auto the error check below would run before
    // any decoding.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return common::Failure{
            GpxError{GpxErrorKind::Decoding, QStringLiteral("The file is not valid UTF-8 text.")}};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace tavrolo::routes
