/*
 * Breaks a line of token pieces into lines that aim to stay within `formatWidth` and appends them
 * to `out` in reading order. breakLine tries one way of splitting after another, and each splitter
 * passes its parts back to breakLine, so a part that is still too wide is split further. The
 * helpers at the top classify pieces and keep a bracket depth, so that a split looks at the line's
 * own level and not at what is nested in it. A splitter that returns false has written nothing to
 * `out`, which lets the next one start from the untouched line.
 */
#include "interpreter/internal/line_breaker.h"

#include <string_view>

namespace tavrolo::interpreter::internal {
namespace {

bool isOpener(const Piece &piece)
{
    // A brace that opens a block is left out, so statements are not taken for the elements of a
    // literal. The kind is tested as well, because a piece of another kind could have the same
    // text.
    return piece.kind == TokenKind::Operator && piece.role != TokenRole::BlockOpen
           && (piece.text == u"(" || piece.text == u"[" || piece.text == u"{");
}

bool isCloser(const Piece &piece)
{
    return piece.kind == TokenKind::Operator && piece.role != TokenRole::BlockClose
           && (piece.text == u")" || piece.text == u"]" || piece.text == u"}");
}

// Brackets and type arguments: commas inside either separate nothing of the line's own.
bool opensDepth(const Piece &piece)
{
    return isOpener(piece) || piece.role == TokenRole::TypeArgumentOpen;
}

// Must accept the partner of whatever opensDepth accepts, or the depth would not return to 0 after
// a bracket.
bool closesDepth(const Piece &piece)
{
    return isCloser(piece) || piece.role == TokenRole::TypeArgumentClose;
}

bool isComma(const Piece &piece)
{
    return piece.kind == TokenKind::Operator && piece.text == u",";
}

// One row of the table that decides which operators a line is broken at first.
struct OperatorRank
{
    std::u16string_view text;
    int rank;
};

// Lower breaks first.
constexpr OperatorRank operatorRanks[] = {
    {u"=", 0},    {u"+=", 0},  {u"-=", 0},  {u"*=", 0},   {u"/=", 0},  {u"~/=", 0}, {u"%=", 0},
    {u"?\?=", 0}, {u"&=", 0},  {u"|=", 0},  {u"^=", 0},   {u"<<=", 0}, {u">>=", 0}, {u">>>=", 0},
    {u"?", 1},    {u"??", 2},  {u"||", 3},  {u"&&", 4},   {u"==", 5},  {u"!=", 5},  {u"<", 6},
    {u">", 6},    {u"<=", 6},  {u">=", 6},  {u"is", 6},   {u"as", 6},  {u"|", 7},   {u"^", 8},
    {u"&", 9},    {u"<<", 10}, {u">>", 10}, {u">>>", 10}, {u"+", 11},  {u"-", 11},  {u"*", 12},
    {u"/", 12},   {u"~/", 12}, {u"%", 12}};

int rankOf(const Piece &piece)
{
    // The colon shares rank 1 with `?`, so the two branches of a conditional are separated in the
    // same pass.
    if (piece.role == TokenRole::TernaryColon)
        return 1;
    // The role decides before the text does: a `-` or `<` that is not marked as a binary operator
    // is no place to break. -1 stands for that throughout.
    if (piece.role != TokenRole::BinaryOperator)
        return -1;
    for (const OperatorRank &op : operatorRanks) {
        if (QStringView(piece.text) == QStringView(op.text.data(), qsizetype(op.text.size())))
            return op.rank;
    }
    return -1;
}

// The closing bracket of the opener at `open`, or -1 when the line does not hold it.
int matchIn(const Line &line, std::size_t open)
{
    // Only real brackets are counted, not type arguments. For the pieces `f ( a ( b ) )` and open
    // = 1 the depth runs 1, 2, 1, 0 and the result is 6.
    int depth = 0;
    for (std::size_t i = open; i < line.pieces.size(); ++i) {
        if (isOpener(line.pieces[i]))
            ++depth;
        else if (isCloser(line.pieces[i]) && --depth == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The positions of a bracket pair in the pieces of the line it was found in.
struct Bracket
{
    std::size_t open = 0;
    std::size_t close = 0;
};

// The outermost, leftmost bracket with something inside; with `trailingOnly` one whose last
// element ends with a comma.
bool findCommaBracket(const Line &line, bool trailingOnly, Bracket &found)
{
    // The depth of the best bracket so far, with -1 for none. A later bracket replaces it only
    // when it is strictly further out, so the leftmost wins among equals.
    int bestDepth = -1;
    int depth = 0;
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        const Piece &piece = line.pieces[i];
        if (closesDepth(piece)) {
            --depth;
            continue;
        }
        if (!opensDepth(piece))
            continue;
        // Type arguments deepen the level but are not themselves candidates for a split.
        if (!isOpener(piece)) {
            ++depth;
            continue;
        }
        const int close = matchIn(line, i);
        // -1 means the closer is not on this line, as in a head such as `f(` left by an earlier
        // split, which is therefore not split at that bracket again.
        if (close > 0 && (bestDepth < 0 || depth < bestDepth)) {
            bool commas = false;
            int inner = 0;
            for (std::size_t k = i + 1; k < std::size_t(close); ++k) {
                if (opensDepth(line.pieces[k]))
                    ++inner;
                else if (closesDepth(line.pieces[k]))
                    --inner;
                else if (inner == 0 && isComma(line.pieces[k]))
                    commas = true;
            }
            const bool trailing =
                close > int(i) + 1 && isComma(line.pieces[std::size_t(close) - 1]);
            const bool filled = close > int(i) + 1;
            // Without `trailingOnly` any non-empty bracket will do, even one with a single
            // element. With it, `f(a, b,)` qualifies, but `f(a, b)` and `f()` do not.
            if ((commas || (filled && !trailingOnly)) && (!trailingOnly || trailing)) {
                bestDepth = depth;
                found = {i, std::size_t(close)};
            }
        }
        ++depth;
    }
    return bestDepth >= 0;
}

// Puts the opener, each element and the closer on lines of their own: `f(a, b)` becomes `f(`,
// `a,`, `b,` and `)`, with the elements one indent further in.
void splitAtCommas(const Line &line, const Bracket &bracket, std::vector<Line> &out, int nesting)
{
    Line head{line.indent,
              {line.pieces.begin(), line.pieces.begin() + std::ptrdiff_t(bracket.open) + 1}};
    breakLine(head, out, nesting + 1);
    Line element{line.indent + 1, {}};
    int depth = 0;
    auto finish = [&] {
        // After a trailing comma there is nothing left for the last call, and no empty line is
        // produced.
        if (element.pieces.empty())
            return;
        element.pieces.front().spaceBefore = false;
        // The last element gets a comma too. It is not added behind a comment, since after `//` it
        // would become part of the comment.
        if (!isComma(element.pieces.back()) && !(element.pieces.back().kind == TokenKind::Comment))
            element.pieces.push_back(Piece{QStringLiteral(","), false});
        breakLine(element, out, nesting + 1);
        element.pieces.clear();
    };
    for (std::size_t i = bracket.open + 1; i < bracket.close; ++i) {
        const Piece &piece = line.pieces[i];
        if (opensDepth(piece))
            ++depth;
        else if (closesDepth(piece))
            --depth;
        element.pieces.push_back(piece);
        if (depth == 0 && isComma(piece)) {
            // A comment after the comma stays on the element's line.
            while (i + 1 < bracket.close && line.pieces[i + 1].kind == TokenKind::Comment)
                element.pieces.push_back(line.pieces[++i]);
            finish();
        }
    }
    finish();
    Line tail{line.indent,
              {line.pieces.begin() + std::ptrdiff_t(bracket.close), line.pieces.end()}};
    // The tail holds at least the closing bracket, so front() exists.
    tail.pieces.front().spaceBefore = false;
    breakLine(tail, out, nesting + 1);
}

bool isCascade(const Piece &piece)
{
    return piece.kind == TokenKind::Operator && (piece.text == u".." || piece.text == u"?..");
}

// Whether the line has an assignment at its top level whose right side fits on a line of its own.
bool assignmentFitsBroken(const Line &line)
{
    int depth = 0;
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        const Piece &piece = line.pieces[i];
        if (opensDepth(piece))
            ++depth;
        else if (closesDepth(piece))
            --depth;
        // Only the first assignment at the top level is judged; for `a = b = c` the width measured
        // is that of `b = c`.
        if (depth != 0 || rankOf(piece) != 0)
            continue;
        Line rest{line.indent + 2,
                  {line.pieces.begin() + std::ptrdiff_t(i) + 1, line.pieces.end()}};
        // An assignment at the end of the line has no right side to move.
        if (rest.pieces.empty())
            return false;
        rest.pieces.front().spaceBefore = false;
        return widthOf(rest) <= formatWidth;
    }
    return false;
}

// Each cascade section on a line of its own.
bool splitBeforeCascades(const Line &line, std::vector<Line> &out, int nesting)
{
    int depth = 0;
    Line segment{line.indent, {}, line.continuation};
    bool split = false;
    for (const Piece &piece : line.pieces) {
        // A segment that is still empty is not cut, so a line that already begins with `..` does
        // not split in front of it again. `a..b()..c()` gives `a`, `..b()` and `..c()`.
        if (depth == 0 && isCascade(piece) && !segment.pieces.empty()) {
            // This has to be decided before the first breakLine call, because lines already added
            // to `out` are not taken back.
            if (!split && !segment.pieces.empty() && rankOf(segment.pieces.front()) >= 0)
                return false;
            breakLine(segment, out, nesting + 1);
            segment = Line{line.indent + 2, {}, true};
            split = true;
        }
        if (opensDepth(piece))
            ++depth;
        else if (closesDepth(piece))
            --depth;
        segment.pieces.push_back(piece);
        if (segment.pieces.size() == 1)
            segment.pieces.front().spaceBefore = false;
    }
    if (!split)
        return false;
    breakLine(segment, out, nesting + 1);
    return true;
}

bool splitAtOperators(const Line &line, std::vector<Line> &out, int nesting, bool assignmentsOnly)
{
    // The first pass finds the loosest operator outside brackets, the second breaks after each
    // operator of that rank. `a + b * c + d` has 11 as its lowest rank and gives `a +`, `b * c +`
    // and `d`.
    int lowest = -1;
    int depth = 0;
    for (const Piece &piece : line.pieces) {
        if (opensDepth(piece))
            ++depth;
        else if (closesDepth(piece))
            --depth;
        const int rank = depth == 0 ? rankOf(piece) : -1;
        if (rank >= 0 && (lowest < 0 || rank < lowest) && (!assignmentsOnly || rank == 0))
            lowest = rank;
    }
    if (lowest < 0)
        return false;
    Line segment{line.indent, {}};
    depth = 0;
    bool fresh = false;
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        Piece piece = line.pieces[i];
        // The first piece after a break loses its space, which would otherwise stand at the start
        // of the new line.
        piece.spaceBefore = piece.spaceBefore && !fresh;
        fresh = false;
        if (opensDepth(piece))
            ++depth;
        else if (closesDepth(piece))
            --depth;
        const bool breakAfter = depth == 0 && rankOf(piece) == lowest;
        segment.pieces.push_back(std::move(piece));
        // The second condition keeps an operator at the very end from opening an empty line.
        if (breakAfter && i + 1 < line.pieces.size()) {
            breakLine(segment, out, nesting + 1);
            // The operands of one expression line up under each other.
            segment = Line{line.continuation ? line.indent : line.indent + 2, {}, true};
            fresh = true;
        }
    }
    if (!segment.pieces.empty())
        breakLine(segment, out, nesting + 1);
    return true;
}

} // namespace

int widthOf(const Line &line)
{
    // An indent step is two columns wide, and a space before the first piece does not count.
    // Indent 1 with `a = 1` gives 2 + 1 + 2 + 2 = 7.
    int width = line.indent * 2;
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        const Piece &piece = line.pieces[i];
        width += (piece.spaceBefore && i > 0 ? 1 : 0) + static_cast<int>(piece.text.size());
    }
    return width;
}

void breakLine(const Line &line, std::vector<Line> &out, int nesting)
{
    // Each step breaks a line into shorter ones; the bound only guards the recursion.
    if (line.pieces.size() < 2 || nesting > 512) {
        out.push_back(line);
        return;
    }
    Bracket bracket;
    const bool tooWide = widthOf(line) > formatWidth;
    // Moving the whole right side down is preferred to breaking inside it, but only if it then
    // fits on one line.
    if (tooWide && assignmentFitsBroken(line) && splitAtOperators(line, out, nesting, true))
        return;
    if (tooWide && splitBeforeCascades(line, out, nesting))
        return;
    // A bracket with a trailing comma is split even when the line would fit; the other brackets
    // only when it is too wide.
    if ((tooWide && findCommaBracket(line, false, bracket))
        || findCommaBracket(line, true, bracket)) {
        splitAtCommas(line, bracket, out, nesting);
        return;
    }
    if (tooWide && splitAtOperators(line, out, nesting, false))
        return;
    // A line that fits, or one that offers no place to break, is kept as it is, so a result can
    // still be wider than the limit.
    out.push_back(line);
}

} // namespace tavrolo::interpreter::internal
