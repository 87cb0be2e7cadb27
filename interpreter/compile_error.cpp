/*
 * Joins the error's parts into a single string, printing line and column as stored, with no
 * adjustment.
 */
#include "interpreter/compile_error.h"

namespace tavrolo::interpreter {

QString CompileError::text() const
{
    return QStringLiteral("CompileError: ") + message + QStringLiteral(" at \"") + declaration
           + QStringLiteral("\" (file ") + libraryUri + u':' + QString::number(line) + u':'
           + QString::number(column) + u')';
}

} // namespace tavrolo::interpreter
