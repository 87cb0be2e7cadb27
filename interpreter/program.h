#pragma once

#include "common/result.h"
#include "interpreter/compile_error.h"
#include "interpreter/syntax_tree.h"

#include <QMap>
#include <QString>

#include <memory>

namespace tavrolo::interpreter {

/// A package's files: file name ("main.dart") → source text.
using PackageFiles = QMap<QString, QString>;
/// The packages of a program: package name → its files.
using Packages = QMap<QString, PackageFiles>;

/// The address of a file of a package: "package:<name>/<file>".
[[nodiscard]] QString libraryUri(const QString &package, const QString &file);

/// A compiled program: one parsed and resolved tree per file. The trees are shared and never
/// changed; each run keeps its own state beside them.
class Program final
{
public:
    /// The tree of a library by its address, or null.
    [[nodiscard]] std::shared_ptr<const SyntaxTree> library(const QString &uri) const;

    [[nodiscard]] const QMap<QString, std::shared_ptr<const SyntaxTree>> &libraries() const
    {
        return m_libraries;
    }

private:
    friend common::Result<Program, CompileError> compileProgram(const Packages &packages);

    QMap<QString, std::shared_ptr<const SyntaxTree>> m_libraries;
};

/// Parses and resolves every file of the packages; the first error found fails the whole
/// program. Trees of sources seen before come from a cache.
[[nodiscard]] common::Result<Program, CompileError> compileProgram(const Packages &packages);

/// One file parsed and resolved, through the cache.
[[nodiscard]] common::Result<std::shared_ptr<const SyntaxTree>, CompileError>
compileLibrary(const QString &uri, const QString &source);

} // namespace tavrolo::interpreter
