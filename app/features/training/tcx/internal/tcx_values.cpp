/*
 * Reads typed numbers and times out of XML elements and turns text that does not parse into an
 * InvalidValue error. The path readers all go through valueAt, which looks up the text and hands
 * it to parseReal or parseInteger; they differ only in how they treat empty text. Absence is a
 * successful result without a value, so a caller has to check the result first and the optional
 * inside it second.
 */
#include "features/training/tcx/internal/tcx_values.h"

#include <cmath>

namespace tavrolo::tcx {

// Both texts go in through one arg call, so a "%1" inside the file's text stays as it is instead
// of being replaced.
TcxParseError invalidValue(const char *what, QStringView text)
{
    // Long texts are cut so that a hostile file cannot flood the message.
    return {TcxParseErrorKind::InvalidValue,
            QStringLiteral("%1 is not valid: \"%2\"")
                .arg(QString::fromLatin1(what), text.left(40).toString())};
}

namespace {

template<typename T, typename Parse>
TcxResult<std::optional<T>> valueAt(const XmlElement &element,
                                    std::initializer_list<QStringView> path,
                                    const char *what,
                                    bool emptyIsNone,
                                    Parse parse)
{
    const auto text = element.textAt(path);
    // Emptiness is tested before any trimming: with emptyIsNone, "" gives none, while a text of
    // two blanks still goes to the parser and fails there.
    if (!text || (emptyIsNone && text->isEmpty())) {
        return std::optional<T>();
    }
    auto value = parse(*text, what);
    if (!value) {
        return common::Failure{value.error()};
    }
    return std::optional<T>(*value);
}

} // namespace

TcxParseError missingElement(const QString &what)
{
    return {TcxParseErrorKind::MissingElement, what};
}

TcxResult<common::DateTime> parseTime(QStringView text, const char *what)
{
    const auto time = common::DateTime::tryParse(text);
    if (!time) {
        return common::Failure{invalidValue(what, text)};
    }
    return *time;
}

TcxResult<double> parseReal(QStringView text, const char *what)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return common::Failure{invalidValue(what, text)};
    }
    return value;
}

TcxResult<std::int64_t> parseInteger(QStringView text, const char *what)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Also false for a whole number outside the 64-bit range, so nothing wraps.
    if (!ok) {
        return common::Failure{invalidValue(what, text)};
    }
    return static_cast<std::int64_t>(value);
}

TcxResult<std::optional<double>>
realAt(const XmlElement &element, std::initializer_list<QStringView> path, const char *what)
{
    return valueAt<double>(element, path, what, false, parseReal);
}

TcxResult<std::optional<std::int64_t>>
integerAt(const XmlElement &element, std::initializer_list<QStringView> path, const char *what)
{
    return valueAt<std::int64_t>(element, path, what, false, parseInteger);
}

TcxResult<std::optional<double>>
sampleRealAt(const XmlElement &element, std::initializer_list<QStringView> path, const char *what)
{
    return valueAt<double>(element, path, what, true, parseReal);
}

TcxResult<std::optional<std::int64_t>> sampleIntegerAt(const XmlElement &element,
                                                       std::initializer_list<QStringView> path,
                                                       const char *what)
{
    return valueAt<std::int64_t>(element, path, what, true, parseInteger);
}

} // namespace tavrolo::tcx
