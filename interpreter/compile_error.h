#pragma once

#include <QString>

namespace tavrolo::interpreter {

/// A program that cannot run: its message, the declaration it was found in and where.
struct CompileError
{
    QString message;
    QString declaration;
    QString libraryUri;
    // 1-based, columns in UTF-16 code units.
    int line = 1;
    int column = 1;

    /// `CompileError: <message> at "<declaration>" (file <uri>:<line>:<column>)`
    [[nodiscard]] QString text() const;
};

} // namespace tavrolo::interpreter
