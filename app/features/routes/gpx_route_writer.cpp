/*
 * Builds the GPX document as text and derives file names for it. writeGpxRoute gathers the output
 * in one string: appendLine adds the line break and indentation, and appendPoint adds one track
 * point. Markup is put together by hand, so variable content has to pass through textElement or
 * escapedAttribute before it is appended. Points are written as given, without range checks or
 * removal of duplicates.
 */
#include "features/routes/gpx_route_writer.h"

#include "common/number_format.h"

namespace tavrolo::routes {
namespace {

constexpr char gpxNamespace[] = "http://www.topografix.com/GPX/1/1";

// The ranges leave out tab, line feed, carriage return and 0x85. escapedAttribute handles the
// first three itself, and in element text collapsedWhitespace has already turned all four into
// spaces.
bool isEscapedControl(char16_t c)
{
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F)
           || (c >= 0x7F && c <= 0x84) || (c >= 0x86 && c <= 0x9F);
}

// Only the hexadecimal digits are upper-cased, as the x of the reference must stay lower case:
// 0x1F becomes "&#x1F;".
QString characterReference(char16_t c)
{
    return QStringLiteral("&#x") + QString::number(c, 16).toUpper() + u';';
}

/// Trimmed, every run of white space one space.
QString collapsedWhitespace(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // A space is only noted here and written before the next visible character. Leading
            // white space is dropped because the result is still empty, and trailing white space
            // because nothing follows it: "  a \n b " gives "a b".
            pendingSpace = !result.isEmpty();
            continue;
        }
        if (pendingSpace)
            result.append(u' ');
        pendingSpace = false;
        result.append(c);
    }
    return result;
}

// A greater-than sign is legal in XML text except as the end of "]]>", so only that case is
// escaped: "a>b" stays as it is and "]]>" becomes "]]&gt;". The test on the index keeps the look
// back at two characters inside the string.
QString escapedText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'&')
            result.append(QStringLiteral("&amp;"));
        else if (c == u'<')
            result.append(QStringLiteral("&lt;"));
        else if (c == u'>' && i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
            result.append(QStringLiteral("&gt;"));
        else if (isEscapedControl(c))
            result.append(characterReference(c));
        else
            result.append(QChar(c));
    }
    return result;
}

// Differs from escapedText in two ways. The double quote is escaped because it delimits the
// attribute, and tabs and line breaks become references because an XML reader turns literal ones
// in attributes into spaces.
QString escapedAttribute(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (const QChar qc : value) {
        const char16_t c = qc.unicode();
        if (c == u'"')
            result.append(QStringLiteral("&quot;"));
        else if (c == u'&')
            result.append(QStringLiteral("&amp;"));
        else if (c == u'<')
            result.append(QStringLiteral("&lt;"));
        else if (c == u'\t' || c == u'\n' || c == u'\r' || isEscapedControl(c))
            result.append(characterReference(c));
        else
            result.append(qc);
    }
    return result;
}

// Small values may come out with an exponent, such as 1.5e-7, a form that parseGpxDecimal accepts
// on import.
QString number(double value)
{
    return common::formatDoubleShortest(value, common::ExponentForm::OutsidePlainRange);
}

void appendLine(QString &out, int depth, const QString &content)
{
    out.append(u'\n');
    out.append(QString(depth * 2, u' '));
    out.append(content);
}

QString textElement(const QString &name, const QString &text)
{
    return u'<' + name + u'>' + escapedText(collapsedWhitespace(text)) + QStringLiteral("</") + name
           + u'>';
}

void appendPoint(QString &out, const RoutePointInput &point)
{
    const QString start = QStringLiteral("<trkpt lat=\"") + escapedAttribute(number(point.latitude))
                          + QStringLiteral("\" lon=\"") + escapedAttribute(number(point.longitude))
                          + u'"';
    // An unknown elevation is left out rather than written as 0, so a later import can still tell
    // it from sea level.
    if (!point.elevation) {
        appendLine(out, 3, start + QStringLiteral("/>"));
        return;
    }
    appendLine(out, 3, start + u'>');
    appendLine(out, 4, textElement(QStringLiteral("ele"), number(*point.elevation)));
    appendLine(out, 3, QStringLiteral("</trkpt>"));
}

} // namespace

QString writeGpxRoute(const QString &name, const std::vector<RoutePointInput> &points)
{
    // Built once and used under both the metadata and the track. A blank name is not replaced
    // here; it gives an empty name element, which the parser reads as no name.
    const QString nameElement = textElement(QStringLiteral("name"), name);
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // A rough estimate to avoid repeated growth: 1000 points reserve 80512 characters. Longer
    // output is still correct, as the string grows when needed.
    out.reserve(static_cast<qsizetype>(points.size()) * 80 + 512);
    appendLine(out,
               0,
               QStringLiteral("<gpx version=\"1.1\" creator=\"Tavrolo\" xmlns=\"")
                   + QLatin1StringView(gpxNamespace) + QStringLiteral("\">"));
    appendLine(out, 1, QStringLiteral("<metadata>"));
    appendLine(out, 2, nameElement);
    appendLine(out, 1, QStringLiteral("</metadata>"));
    appendLine(out, 1, QStringLiteral("<trk>"));
    appendLine(out, 2, nameElement);
    // Without points the document keeps its structure with an empty segment, but parseGpxRoute
    // refuses it on import because it finds no point.
    if (points.empty()) {
        appendLine(out, 2, QStringLiteral("<trkseg/>"));
    } else {
        appendLine(out, 2, QStringLiteral("<trkseg>"));
        for (const RoutePointInput &point : points)
            appendPoint(out, point);
        appendLine(out, 2, QStringLiteral("</trkseg>"));
    }
    appendLine(out, 1, QStringLiteral("</trk>"));
    appendLine(out, 0, QStringLiteral("</gpx>"));
    return out;
}

QString sanitizeFileName(const QString &fileName)
{
    static const QString replaced = QStringLiteral("<>:\"/\\|?*");
    QString result = fileName;
    // Each character is replaced one for one, so the length stays the same and different names can
    // meet: "a/b" and "a:b" both become "a_b".
    for (QChar &c : result) {
        if (replaced.contains(c))
            c = u'_';
    }
    return result;
}

QString suggestedGpxFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // The extension holds none of the replaced characters and survives the clean-up: " Alps 1/2 "
    // gives "Alps 1_2.gpx".
    return sanitizeFileName((trimmed.isEmpty() ? QStringLiteral("route") : trimmed)
                            + QStringLiteral(".gpx"));
}

} // namespace tavrolo::routes
