#pragma once

#include <QString>

#include <optional>

namespace tavrolo::content_widgets {

/// How a TeX command that stands for one sign is set.
enum class TexSymbolClass {
    Ordinary,  ///< letters and signs with no space around them
    Binary,    ///< + − × with a medium space on both sides
    Relation,  ///< = ≤ → with a thick space on both sides
    Function,  ///< upright names: sin, log
    LargeOp,   ///< ∑ ∫ with limits, larger in display style
    NamedLimit ///< lim, max: upright name with limits below in display style
};

struct TexSymbol
{
    QString text;
    TexSymbolClass kind = TexSymbolClass::Ordinary;
    bool italic = false;
};

/// The sign a command name (without the backslash) stands for, if any.
[[nodiscard]] std::optional<TexSymbol> texSymbol(QStringView name);

/// The class of a plain character in math input.
[[nodiscard]] TexSymbolClass texCharClass(QChar character);

/// The space a spacing command stands for, in em; none when it is none.
[[nodiscard]] std::optional<double> texSpacing(QStringView name);

/// The sign of a delimiter after \left or \right ("." is none); none when not a delimiter.
[[nodiscard]] std::optional<QString> texDelimiter(QStringView token);

} // namespace tavrolo::content_widgets
