#pragma once

#include "common/result.h"
#include "interpreter/compile_error.h"
#include "interpreter/token.h"

#include <QStringView>

namespace tavrolo::interpreter {

/// The tokens of a source for the parser and formatter: comments kept, blanks left out.
/// An unterminated string or comment, or a character no token takes, is a compile error.
[[nodiscard]] common::Result<Tokens, CompileError> tokenize(QStringView source,
                                                            const QString &libraryUri);

/// The tokens of a range of the source (a string interpolation's expression).
[[nodiscard]] common::Result<Tokens, CompileError>
tokenizeRange(QStringView source, int begin, int end, const QString &libraryUri);

/// Every character of the source in some token, blanks included, for highlighting; never fails
/// and the tokens' texts put together give the source back.
[[nodiscard]] Tokens tokenizeTolerant(QStringView source);

/// The position just after the `}` that closes the interpolation whose `{` is at `open`, or -1.
[[nodiscard]] int interpolationEnd(QStringView source, int open, int end);

} // namespace tavrolo::interpreter
