/*
 * Encodes the text as UTF-8 and writes it as one newline-terminated line.
 */
#include "features/training/fit_parser/internal/console_warning.h"

#include <cstdio>

namespace tavrolo::fit_parser {

void printWarning(const QString &text)
{
    std::fprintf(stdout, "warning: %s\n", text.toUtf8().constData());
}

} // namespace tavrolo::fit_parser
