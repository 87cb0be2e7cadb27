#pragma once

#include "interpreter/token.h"

#include <QString>

#include <vector>

namespace tavrolo::interpreter::internal {

inline constexpr int formatWidth = 80;

struct Piece
{
    QString text;
    bool spaceBefore = false;
    TokenKind kind = TokenKind::Operator;
    TokenRole role = TokenRole::None;
};

struct Line
{
    // In steps of two blanks.
    int indent = 0;
    std::vector<Piece> pieces;
    // A line that goes on with the expression of the line before.
    bool continuation = false;
};

/// The line as it is, or broken into lines that fit: first inside the outermost brackets whose
/// elements are separated by commas (one element a line, a comma after each), then after the
/// binary operators that bind least. Brackets that end with a comma are always broken.
void breakLine(const Line &line, std::vector<Line> &out, int nesting = 0);

[[nodiscard]] int widthOf(const Line &line);

} // namespace tavrolo::interpreter::internal
