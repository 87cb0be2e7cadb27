#pragma once

#include <QString>

namespace tavrolo::interpreter {

/// A program's leading directives apart from the rest of its text, so that a program placed
/// after a prelude keeps them first: the "import", "library", "part" and "export" lines at its
/// top with the blank and comment lines among and right after them. Blank and comment lines
/// before the first directive stay with the rest.
struct LeadingDirectives
{
    /// The directive lines, the last one ending in a line break; empty without a directive.
    QString directives;
    /// The lines before the first directive and after the last, joined again.
    QString rest;
};

[[nodiscard]] LeadingDirectives splitLeadingDirectives(const QString &code);

} // namespace tavrolo::interpreter
