#pragma once

#include <QStringView>

namespace tavrolo::interpreter {

/// The words no name may take (`class`, `if`, `return`, ...).
[[nodiscard]] bool isReservedWord(QStringView word);

/// Words with a meaning in some places that stay usable as names (`async`, `get`, `late`, ...).
[[nodiscard]] bool isContextualKeyword(QStringView word);

/// A name a declaration can take: a letter, `_` or `$`, then letters, digits, `_` or `$`, and not
/// a reserved word.
[[nodiscard]] bool isIdentifier(QStringView text);

} // namespace tavrolo::interpreter
