#pragma once

#include <QString>

namespace tavrolo::fit_parser {

/// Prints "warning: " and the text to standard output. The lap diagnostics concern the
/// file, not the app, so they stay out of the application log.
void printWarning(const QString &text);

} // namespace tavrolo::fit_parser
