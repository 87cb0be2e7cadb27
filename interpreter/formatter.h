#pragma once

#include "common/result.h"
#include "interpreter/compile_error.h"

#include <QString>

namespace tavrolo::interpreter {

/// One compilation unit laid out: two-space indents, one statement a line, normalised spacing,
/// comments and single blank lines kept, lines over 80 columns broken at commas, then at binary
/// operators. Text that does not parse fails with the compile error. Formatting formatted text
/// changes nothing.
[[nodiscard]] common::Result<QString, CompileError>
formatSource(const QString &source,
             const QString &libraryUri = QStringLiteral("package:main/main.dart"));

} // namespace tavrolo::interpreter
