#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrolo::interpreter {

enum class TokenKind : std::uint8_t {
    Identifier,
    Keyword,
    Number,
    String,
    Operator,
    Comment,
    // Only in the tolerant tokens: blanks and line breaks, and characters no token takes.
    Whitespace,
    Error,
    End,
};

/// What the parser learnt about a token, for the formatter's layout.
enum class TokenRole : std::uint8_t {
    None,
    BlockOpen,
    BlockClose,
    StatementEnd,
    CaseLabelEnd,
    TypeArgumentOpen,
    TypeArgumentClose,
    NullableMark,
    PrefixOperator,
    BinaryOperator,
    TernaryColon,
    NamedColon,
};

/// A token: a range of the source in UTF-16 code units.
struct Token
{
    TokenKind kind = TokenKind::End;
    TokenRole role = TokenRole::None;
    int offset = 0;
    int length = 0;

    [[nodiscard]] int end() const { return offset + length; }
};

using Tokens = std::vector<Token>;

} // namespace tavrolo::interpreter
