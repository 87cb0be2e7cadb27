#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "features/training/tcx/tcx_parse_error.h"
#include "features/training/tcx/xml_document.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavrolo::tcx {

template<typename T>
using TcxResult = common::Result<T, TcxParseError>;

[[nodiscard]] TcxParseError missingElement(const QString &what);
[[nodiscard]] TcxParseError invalidValue(const char *what, QStringView text);

/// An ISO-8601 date-time; a time without a zone is local.
[[nodiscard]] TcxResult<common::DateTime> parseTime(QStringView text, const char *what);
/// A finite decimal number; surrounding blanks are allowed, blanks alone are not.
[[nodiscard]] TcxResult<double> parseReal(QStringView text, const char *what);
/// A whole number; "12.5" is not one.
[[nodiscard]] TcxResult<std::int64_t> parseInteger(QStringView text, const char *what);

/// The value at the path: none when an element is absent, an error when it is present but
/// its text does not parse (empty text included).
[[nodiscard]] TcxResult<std::optional<double>>
realAt(const XmlElement &element, std::initializer_list<QStringView> path, const char *what);
[[nodiscard]] TcxResult<std::optional<std::int64_t>>
integerAt(const XmlElement &element, std::initializer_list<QStringView> path, const char *what);

/// For sample values, where empty text records nothing: none when absent or empty.
[[nodiscard]] TcxResult<std::optional<double>>
sampleRealAt(const XmlElement &element, std::initializer_list<QStringView> path, const char *what);
[[nodiscard]] TcxResult<std::optional<std::int64_t>> sampleIntegerAt(
    const XmlElement &element, std::initializer_list<QStringView> path, const char *what);

} // namespace tavrolo::tcx
