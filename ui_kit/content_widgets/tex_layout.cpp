/*
 * Parses a TeX subset and lays it out in a single pass, without a syntax tree: the parse methods
 * consume text and return boxes that are already measured. layoutTex runs one parser over the
 * whole source; rows collect atoms, atoms recurse into groups, fractions, roots and fences, and
 * TexBox::place merges a child into its parent. The methods share one cursor, so the order of the
 * calls is the order of the source. Input the parser does not take throws, and layoutTex turns
 * that into an empty result. In a box y grows downwards from the baseline; paintTex draws the
 * finished box.
 */
#include "ui_kit/content_widgets/tex_layout.h"

#include "ui_kit/content_widgets/tex_symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace tavrolo::content_widgets {

namespace {

/// Thrown inside the parser on input it does not take; caught at its one entry.
struct TexParseError
{};

/// Accents set above their argument, by command name.
constexpr std::array<std::pair<const char *, const char16_t *>, 7> accents{{{"hat", u"ˆ"},
                                                                            {"widehat", u"ˆ"},
                                                                            {"dot", u"˙"},
                                                                            {"ddot", u"¨"},
                                                                            {"tilde", u"˜"},
                                                                            {"widetilde", u"˜"},
                                                                            {"vec", u"→"}}};

std::optional<QString> accentSign(QStringView name)
{
    for (const auto &[command, sign] : accents)
        if (name == QLatin1StringView(command))
            return QString::fromUtf16(sign);
    return std::nullopt;
}

/// A laid-out atom and how it spaces and takes scripts.
struct Atom
{
    TexBox box;
    TexSymbolClass kind = TexSymbolClass::Ordinary;
};

// Recursive descent over m_source. One object serves one parseAll call, since the cursor is not
// reset and a throw leaves it in mid-input. The source is held by reference and must outlive the
// parser.
class TexParser
{
public:
    TexParser(const QString &source, MathStyle style, const QFont &font)
        : m_source(source)
        , m_font(font)
        , m_display(style == MathStyle::Display)
    {}

    TexBox parseAll()
    {
        // pixelSize() is -1 for a font set in points; the points are then taken at 96 pixels per
        // inch, so 12 pt becomes 16 px.
        const double size =
            m_font.pixelSize() > 0 ? m_font.pixelSize() : m_font.pointSizeF() * 4 / 3;
        TexBox box = parseRow(size, m_display, 0);
        // A row also stops at a stray } or \right, so text left over here means unbalanced input.
        if (m_position < m_source.size())
            throw TexParseError{};
        return box;
    }

private:
    [[nodiscard]] QFont sized(double size, bool italic = false, bool bold = false) const
    {
        QFont font = m_font;
        font.setPixelSize(std::max(1, qRound(size)));
        font.setItalic(italic);
        if (bold)
            font.setWeight(QFont::Bold);
        return font;
    }

    // Scripts shrink by 0.7 per level down to a floor of 6 px: 16 gives 11.2, then 7.84, then 6
    // rather than 5.49.
    [[nodiscard]] static double scriptSize(double size) { return std::max(6.0, size * 0.7); }

    // Height above the baseline on which fraction bars, large operators and grown delimiters are
    // centred: 5.4 at size 20.
    [[nodiscard]] static double axis(double size) { return size * 0.27; }

    [[nodiscard]] static double rule(double size) { return std::max(1.0, size * 0.06); }

    static TexBox glyph(const QString &text, const QFont &font)
    {
        const QFontMetricsF metrics(font);
        const QRectF tight = metrics.tightBoundingRect(text);
        TexBox box;
        box.width = metrics.horizontalAdvance(text);
        // tight.top() is negative for ink above the baseline. The x-height floor keeps low signs
        // such as a dot from getting a tiny ascent, and ink that ends above the baseline counts as
        // descent 0.
        box.ascent = std::max(-tight.top(), metrics.xHeight());
        box.descent = std::max(tight.bottom(), 0.0);
        box.glyphs.push_back({QPointF(0, 0), text, font});
        return box;
    }

    static TexBox space(double width) { return TexBox{.width = width}; }

    void skipSpaces()
    {
        while (m_position < m_source.size() && m_source[m_position].isSpace())
            ++m_position;
    }

    [[nodiscard]] bool atEnd() const { return m_position >= m_source.size(); }

    /// Whether \right (and not \rightarrow) comes next.
    [[nodiscard]] bool atRight() const
    {
        const auto rest = QStringView(m_source).sliced(m_position);
        return rest.startsWith(u"\\right") && (rest.size() == 6 || !rest[6].isLetter());
    }

    // The null character given at the end equals none of the characters the parser looks for, so
    // callers may compare without a range check.
    [[nodiscard]] QChar peek() const { return atEnd() ? QChar() : m_source[m_position]; }

    void expect(QChar character)
    {
        skipSpaces();
        if (peek() != character)
            throw TexParseError{};
        ++m_position;
    }

    /// The name after a backslash: a run of letters, or one other character.
    QString commandName()
    {
        const qsizetype start = m_position;
        if (atEnd())
            throw TexParseError{};
        if (!peek().isLetter())
            return m_source.mid(m_position++, 1);
        while (!atEnd() && peek().isLetter())
            ++m_position;
        return m_source.mid(start, m_position - start);
    }

    /// The raw text of a braced argument, nested braces kept.
    QString rawGroup()
    {
        expect(QLatin1Char('{'));
        const qsizetype start = m_position;
        int open = 1;
        for (; !atEnd(); ++m_position) {
            // A backslash takes the next character with it, so \{ and \} do not count as braces. A
            // backslash at the very end moves the cursor one past the size, which atEnd() still
            // accepts, and the loop then ends in the throw.
            if (peek() == QLatin1Char('\\')) {
                ++m_position;
                continue;
            }
            if (peek() == QLatin1Char('{'))
                ++open;
            else if (peek() == QLatin1Char('}') && --open == 0)
                return m_source.mid(start, m_position++ - start);
        }
        throw TexParseError{};
    }

    // Bounds the recursion, so deep input fails like any other parse error instead of exhausting
    // the stack. Nested braces cost two levels a pair: a row at depth 2 has its atoms at 3 and an
    // inner row at 4.
    void enter(int depth) const
    {
        if (depth > maxTexDepth)
            throw TexParseError{};
    }

    /// Atoms up to the end, a closing brace or \right, set side by side with their spacing.
    TexBox parseRow(double size, bool display, int depth, bool untilBracket = false)
    {
        enter(depth);
        TexBox row;
        std::optional<TexSymbolClass> previous;
        for (;;) {
            skipSpaces();
            // The stop character is left for the caller, which checks for the one it needs. Only a
            // root index asks to stop at ]; in other rows, groups inside that index included, ] is
            // an ordinary glyph.
            if (atEnd() || peek() == QLatin1Char('}') || atRight()
                || (untilBracket && peek() == QLatin1Char(']')))
                break;
            Atom atom = parseScripted(size, display, depth + 1);
            const bool spaced =
                atom.kind == TexSymbolClass::Binary || atom.kind == TexSymbolClass::Relation;
            // A sign that opens the row or follows another sign is a unary one.
            const bool unary = atom.kind == TexSymbolClass::Binary
                               && (!previous || *previous == TexSymbolClass::Binary
                                   || *previous == TexSymbolClass::Relation);
            const double gap = !spaced || unary                        ? 0.0
                               : atom.kind == TexSymbolClass::Relation ? size * 0.28
                                                                       : size * 0.22;
            // A function name is set off from an ordinary atom after it, as in \sin x, by 3.4 at
            // size 20. A sign after the name brings its own gap instead.
            const double before = previous && *previous == TexSymbolClass::Function
                                          && atom.kind == TexSymbolClass::Ordinary
                                      ? size * 0.17
                                      : 0.0;
            // place() widens the row to the right edge of the atom; the gap added next is the same
            // space on the far side. At size 20 a relation gets 5.6 on both sides, a binary sign
            // 4.4 and a unary one none.
            row.place(atom.box, row.width + gap + before, 0);
            row.width += gap;
            previous = atom.kind;
        }
        return row;
    }

    /// An atom with the superscript and subscript that follow it.
    Atom parseScripted(double size, bool display, int depth)
    {
        Atom base = parseAtom(size, display, depth);
        std::optional<TexBox> sup, sub;
        for (;;) {
            skipSpaces();
            const QChar next = peek();
            if (next != QLatin1Char('^') && next != QLatin1Char('_'))
                break;
            ++m_position;
            auto &slot = next == QLatin1Char('^') ? sup : sub;
            if (slot)
                throw TexParseError{};
            // Scripts are laid out in text style whatever the base, so a \frac in an exponent
            // shrinks once more.
            slot = parseArgument(scriptSize(size), false, depth + 1);
        }
        if (!sup && !sub)
            return base;
        // The integral keeps its scripts beside it in display style as well. front() needs a glyph
        // to be there, and parseCommand gives the box of a large operator exactly one.
        const bool limits = display
                            && (base.kind == TexSymbolClass::NamedLimit
                                || (base.kind == TexSymbolClass::LargeOp
                                    && base.box.glyphs.front().text != QStringView(u"∫")));
        // With scripts attached, an operator counts as ordinary to the row. A function keeps its
        // kind, so \sin^2 x still gets the space before x.
        const auto kind =
            base.kind == TexSymbolClass::LargeOp || base.kind == TexSymbolClass::NamedLimit
                ? TexSymbolClass::Ordinary
                : base.kind;
        return {limits ? withLimits(base.box, sup, sub, size)
                       : withScripts(base.box, sup, sub, size),
                kind};
    }

    static TexBox withScripts(const TexBox &base,
                              const std::optional<TexBox> &sup,
                              const std::optional<TexBox> &sub,
                              double size)
    {
        TexBox box;
        box.place(base, 0, 0);
        double supShift = sup ? std::max(size * 0.36, base.ascent - sup->ascent * 0.45) : 0.0;
        double subShift = sub ? std::max(size * 0.2, base.descent + sub->ascent * 0.2) : 0.0;
        if (sup && sub) {
            // Keep a gap between the two scripts.
            const double clash =
                size * 0.2 - ((supShift - sup->descent) - (sub->ascent - subShift));
            // With size 20, shifts of 9.5 and 4, no superscript descent and a subscript ascent of
            // 10, the gap is 9.5 - 6 = 3.5 and the clash 0.5; each script moves 0.25, which leaves
            // the wanted 4.
            if (clash > 0) {
                supShift += clash / 2;
                subShift += clash / 2;
            }
        }
        const double x = base.width + size * 0.04;
        double width = base.width;
        if (sup) {
            box.place(*sup, x + size * 0.04, -supShift);
            width = std::max(width, x + size * 0.04 + sup->width);
        }
        if (sub) {
            box.place(*sub, x, subShift);
            width = std::max(width, x + sub->width);
        }
        box.width = width + size * 0.04;
        return box;
    }

    // Centres the base and its limits on the widest of them. The gap runs between box edges: at
    // size 20, a base ascent of 20 and an upper limit with descent 2 put that limit's baseline at
    // -(20 + 3 + 2) = -25.
    static TexBox withLimits(const TexBox &base,
                             const std::optional<TexBox> &sup,
                             const std::optional<TexBox> &sub,
                             double size)
    {
        const double gap = size * 0.15;
        double width = base.width;
        if (sup)
            width = std::max(width, sup->width);
        if (sub)
            width = std::max(width, sub->width);
        TexBox box;
        box.place(base, (width - base.width) / 2, 0);
        if (sup)
            box.place(*sup, (width - sup->width) / 2, -(base.ascent + gap + sup->descent));
        if (sub)
            box.place(*sub, (width - sub->width) / 2, base.descent + gap + sub->ascent);
        box.width = width;
        return box;
    }

    /// A braced group, or one atom without scripts.
    TexBox parseArgument(double size, bool display, int depth)
    {
        enter(depth);
        skipSpaces();
        if (peek() == QLatin1Char('{')) {
            ++m_position;
            TexBox inner = parseRow(size, display, depth + 1);
            expect(QLatin1Char('}'));
            return inner;
        }
        return parseAtom(size, display, depth + 1).box;
    }

    Atom parseAtom(double size, bool display, int depth)
    {
        enter(depth);
        skipSpaces();
        if (atEnd())
            throw TexParseError{};
        const QChar character = peek();
        if (character == QLatin1Char('{')) {
            ++m_position;
            TexBox inner = parseRow(size, display, depth + 1);
            expect(QLatin1Char('}'));
            // A group becomes an ordinary atom whatever it holds, so a sign in braces, as in
            // a{=}b, gets no gap around it.
            return {std::move(inner)};
        }
        if (character == QLatin1Char('}') || character == QLatin1Char('^')
            || character == QLatin1Char('_') || character == QLatin1Char('&')
            || character == QLatin1Char('#') || character == QLatin1Char('$')) {
            throw TexParseError{};
        }
        if (character == QLatin1Char('\\')) {
            ++m_position;
            return parseCommand(commandName(), size, display, depth);
        }
        ++m_position;
        if (character.isDigit() || character == QLatin1Char('.')) {
            // The first character is already consumed, hence the step back. A run such as 3.14
            // becomes one glyph entry.
            const qsizetype start = m_position - 1;
            while (!atEnd() && (peek().isDigit() || peek() == QLatin1Char('.')))
                ++m_position;
            return {glyph(m_source.mid(start, m_position - start), sized(size))};
        }
        if (character.isLetter())
            return {glyph(QString(character), sized(size, true))};
        // Classified from the typed character, before - and * are swapped for their mathematical
        // signs, which texCharClass does not list.
        const TexSymbolClass kind = texCharClass(character);
        const QString text = character == QLatin1Char('-')   ? QStringLiteral("−")
                             : character == QLatin1Char('*') ? QStringLiteral("∗")
                                                             : QString(character);
        return {glyph(text, sized(size)), kind};
    }

    // The cursor stands right after the command name, and a branch that takes arguments reads them
    // from there. The symbol table is asked last, and a name it does not hold fails the whole
    // formula, so a formula is never shown in part.
    Atom parseCommand(const QString &name, double size, bool display, int depth)
    {
        if (const auto em = texSpacing(name))
            return {space(*em * size)};
        if (name.size() == 1 && QStringLiteral("{}%$#&_").contains(name))
            return {glyph(name, sized(size))};
        // \dfrac is full size in either style, \tfrac in neither, and \frac only in display style.
        if (name == QLatin1StringView("frac") || name == QLatin1StringView("dfrac")
            || name == QLatin1StringView("tfrac"))
            return {fraction(
                size, name == QLatin1StringView("dfrac") || (display && name != u"tfrac"), depth)};
        if (name == QLatin1StringView("sqrt"))
            return {root(size, display, depth)};
        if (name == QLatin1StringView("left"))
            return {fenced(size, display, depth)};
        if (name == QLatin1StringView("text") || name == QLatin1StringView("textrm")
            || name == QLatin1StringView("mbox"))
            return {glyph(rawGroup(), sized(size))};
        if (name == QLatin1StringView("mathrm") || name == QLatin1StringView("operatorname"))
            return {glyph(rawGroup(), sized(size)), TexSymbolClass::Function};
        if (name == QLatin1StringView("mathbf") || name == QLatin1StringView("textbf"))
            return {glyph(rawGroup(), sized(size, false, true))};
        if (name == QLatin1StringView("mathit") || name == QLatin1StringView("textit"))
            return {glyph(rawGroup(), sized(size, true))};
        if (name == QLatin1StringView("bar") || name == QLatin1StringView("overline"))
            return {overlined(parseArgument(size, display, depth + 1), size)};
        if (const auto accent = accentSign(name))
            return {accented(parseArgument(size, display, depth + 1), *accent, size)};
        const auto symbol = texSymbol(name);
        if (!symbol)
            throw TexParseError{};
        switch (symbol->kind) {
        case TexSymbolClass::LargeOp: {
            const double opSize = size * (display ? 1.6 : 1.2);
            TexBox op = glyph(symbol->text, sized(opSize));
            // Centred on the axis, like the fraction bar.
            const double centre = (op.ascent - op.descent) / 2 - axis(size);
            TexBox box;
            // Positive y moves down: at size 20, an ascent of 26 and a descent of 6 give 10 - 5.4
            // = 4.6, so the sign spans -21.4 to 10.6 with its middle on the axis at -5.4.
            box.place(op, 0, centre);
            box.width = op.width + size * 0.1;
            return {box, symbol->kind};
        }
        default:
            return {glyph(symbol->text, sized(size, symbol->italic)), symbol->kind};
        }
    }

    TexBox fraction(double size, bool full, int depth)
    {
        const double partSize = full ? size : scriptSize(size);
        // Separate statements fix the order of the reads: the numerator comes first in the source,
        // and both calls advance the same cursor.
        const TexBox numerator = parseArgument(partSize, full, depth + 1);
        const TexBox denominator = parseArgument(partSize, full, depth + 1);
        const double thickness = rule(size);
        const double gap = size * (full ? 0.16 : 0.1);
        const double padding = size * 0.12;
        const double width = std::max(numerator.width, denominator.width) + 2 * padding;
        // Upper edge of the bar. At size 20 in full style it is -5.4 - 0.6 = -6; a numerator
        // without descent then has its baseline at -9.2, and a denominator with ascent 14 at -6 +
        // 1.2 + 3.2 + 14 = 12.4.
        const double barTop = -axis(size) - thickness / 2;
        TexBox box;
        box.place(numerator, (width - numerator.width) / 2, barTop - gap - numerator.descent);
        box.place(denominator,
                  (width - denominator.width) / 2,
                  barTop + thickness + gap + denominator.ascent);
        box.rules.emplace_back(size * 0.05, barTop, width - size * 0.1, thickness);
        box.width = width;
        return box;
    }

    TexBox root(double size, bool display, int depth)
    {
        std::optional<TexBox> index;
        skipSpaces();
        if (peek() == QLatin1Char('[')) {
            ++m_position;
            index = parseRow(scriptSize(scriptSize(size)), false, depth + 1, true);
            expect(QLatin1Char(']'));
        }
        const TexBox body = parseArgument(size, display, depth + 1);
        const double thickness = rule(size);
        const double gap = size * 0.14;
        // The floor keeps the sign at a steady height over low bodies: with size 20 and a body
        // ascent of 10, top is -(14 + 2.8 + 1.2) = -18.
        const double top = -(std::max(body.ascent, size * 0.7) + gap + thickness);
        const double bottom = std::max(body.descent, size * 0.05) + size * 0.05;
        const double height = bottom - top;
        const double sign = size * 0.55;
        // The index may reach over the first 0.45 of the sign's width; only the rest pushes the
        // sign right. At size 20 an index 8 wide gives 8 - 4.95 = 3.05.
        const double lead = index ? std::max(0.0, index->width - sign * 0.45) : 0.0;
        TexBox box;
        if (index)
            box.place(*index, 0, top + height * 0.45);
        QPolygonF stroke;
        stroke << QPointF(lead, top + height * 0.62)
               << QPointF(lead + sign * 0.22, top + height * 0.55)
               << QPointF(lead + sign * 0.5, bottom) << QPointF(lead + sign, top + thickness / 2)
               << QPointF(lead + sign + body.width + size * 0.12, top + thickness / 2);
        box.strokes.push_back({stroke, thickness});
        box.place(body, lead + sign + size * 0.06, 0);
        // place() measures boxes and not strokes, so the extent of the radical sign has to be
        // added by hand; the width below also covers the end of its bar.
        box.ascent = std::max(box.ascent, -top);
        box.descent = std::max(box.descent, bottom);
        box.width = lead + sign + body.width + size * 0.18;
        return box;
    }

    // The backslash stays in the token, because the delimiter table tells \| from | by it. A token
    // absent from the table is an error.
    QString delimiterAfter()
    {
        skipSpaces();
        if (atEnd())
            throw TexParseError{};
        QString token(peek());
        if (peek() == QLatin1Char('\\')) {
            ++m_position;
            token = QLatin1Char('\\') + commandName();
        } else {
            ++m_position;
        }
        const auto sign = texDelimiter(token);
        if (!sign)
            throw TexParseError{};
        return *sign;
    }

    /// A delimiter grown to cover `ascent` above and `descent` below the baseline.
    TexBox delimiter(const QString &sign, double ascent, double descent, double size) const
    {
        if (sign.isEmpty())
            return space(size * 0.1);
        // The longer distance from the axis, doubled so that a sign centred there covers both
        // sides. At size 20, an ascent of 30 and a descent of 12 give 24.6 against 17.4, so the
        // wanted height is 51.66; a plain height of 20 then scales the font by 2.583.
        const double reach = std::max(ascent - axis(size), descent + axis(size));
        const double wanted = std::max(size, 2 * reach * 1.05);
        const TexBox plain = glyph(sign, sized(size));
        const double scale = std::max(1.0, wanted / std::max(plain.height(), 1.0));
        const TexBox grown = glyph(sign, sized(size * scale));
        TexBox box;
        box.place(grown, 0, (grown.ascent - grown.descent) / 2 - axis(size));
        box.width = grown.width;
        return box;
    }

    TexBox fenced(double size, bool display, int depth)
    {
        const QString open = delimiterAfter();
        const TexBox body = parseRow(size, display, depth + 1);
        // The row may also have stopped at the end of the input or at a }, which leaves the fence
        // open.
        if (!atRight())
            throw TexParseError{};
        m_position += 6;
        // The closing sign is read here, but both signs are built only below, since they are sized
        // from the ascent and descent of the body.
        const QString close = delimiterAfter();
        TexBox box;
        box.place(delimiter(open, body.ascent, body.descent, size), 0, 0);
        box.place(body, box.width, 0);
        box.place(delimiter(close, body.ascent, body.descent, size), box.width, 0);
        return box;
    }

    static TexBox overlined(const TexBox &body, double size)
    {
        const double thickness = rule(size);
        const double top = -(std::max(body.ascent, size * 0.55) + size * 0.1 + thickness);
        TexBox box;
        box.place(body, 0, 0);
        box.rules.emplace_back(0, top, body.width, thickness);
        // Rules take no part in the measuring of place(), so the ascent is raised to the top of
        // the line: at size 20 and a body ascent of 14 it is 14 + 2 + 1.2 = 17.2.
        box.ascent = -top;
        return box;
    }

    TexBox accented(const TexBox &body, const QString &sign, double size) const
    {
        const TexBox mark = glyph(sign, sized(sign == QStringView(u"→") ? size * 0.7 : size));
        TexBox box;
        box.place(body, 0, 0);
        // The edge on which the box of the mark rests: 0.08 of the size above the body, with half
        // the size as the least body height.
        const double markBottom = -(std::max(body.ascent, size * 0.5) + size * 0.08);
        box.place(mark, (body.width - mark.width) / 2, markBottom - mark.descent);
        box.ascent = std::max(box.ascent, -(markBottom - mark.height()));
        return box;
    }

    const QString &m_source;
    QFont m_font;
    bool m_display;
    qsizetype m_position = 0;
};

} // namespace

// Copies the content of the other box, shifted, and grows the extents to hold it; they never
// shrink. The other box must not be this one, since appending here could reallocate the vectors
// being read.
void TexBox::place(const TexBox &other, double x, double y)
{
    for (const TexGlyph &glyph : other.glyphs)
        glyphs.push_back({glyph.origin + QPointF(x, y), glyph.text, glyph.font});
    for (const QRectF &rule : other.rules)
        rules.push_back(rule.translated(x, y));
    for (const TexStroke &stroke : other.strokes)
        strokes.push_back({stroke.points.translated(x, y), stroke.width});
    width = std::max(width, x + other.width);
    // A raised box has a negative y: an ascent of 10 placed at -8 reaches 18 above the baseline,
    // while its descent of 2 becomes -6 and changes nothing.
    ascent = std::max(ascent, other.ascent - y);
    descent = std::max(descent, other.descent + y);
}

// Blank input parses to an empty row, so it gives a box without content rather than no box.
std::optional<TexBox> layoutTex(const QString &tex, MathStyle style, const QFont &font)
{
    if (tex.size() > maxTexLength)
        return std::nullopt;
    // Only parse errors end here; any other exception, such as a failed allocation, passes on to
    // the caller.
    try {
        TexParser parser(tex, style, font);
        return parser.parseAll();
    } catch (const TexParseError &) {
        return std::nullopt;
    }
}

QString texFallbackText(const QString &tex, MathStyle style)
{
    const QString dollars =
        style == MathStyle::Display ? QStringLiteral("$$") : QStringLiteral("$");
    return dollars + tex.trimmed() + dollars;
}

void paintTex(QPainter &painter, const TexBox &box, QPointF origin, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    painter.setPen(color);
    for (const TexGlyph &glyph : box.glyphs) {
        painter.setFont(glyph.font);
        painter.drawText(glyph.origin, glyph.text);
    }
    for (const QRectF &rule : box.rules)
        painter.fillRect(rule, color);
    // A stroke replaces the pen with one of its own width; restore() then gives the caller back
    // its pen, font and transform.
    for (const TexStroke &stroke : box.strokes) {
        painter.setPen(QPen(color, stroke.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolyline(stroke.points);
    }
    painter.restore();
}

} // namespace tavrolo::content_widgets
