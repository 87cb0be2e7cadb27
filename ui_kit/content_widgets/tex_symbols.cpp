/*
 * Holds the lookup tables behind the formula layout: the signs that command names stand for, how
 * those signs are spaced, the widths of the spacing commands and the signs that may fence a body.
 * The lookups by name walk their constant tables from the start and compare whole names, case
 * included, so in does not match infty, and pi differs from Pi. A name that is not found yields no
 * value, which the parser in tex_layout.cpp takes as an error or as a cue to try something else.
 */
#include "ui_kit/content_widgets/tex_symbols.h"

#include <array>
#include <utility>

namespace tavrolo::content_widgets {

namespace {

// One command that has a sign of its own; the name carries no backslash.
struct Entry
{
    const char *name;
    // Room for three UTF-16 units and the closing zero up to which QString::fromUtf16 reads; a
    // shorter literal leaves the rest zero.
    char16_t sign[4];
    TexSymbolClass kind;
    bool italic;
};

using enum TexSymbolClass;

// Lower-case Greek letters are italic like Latin ones; capitals stand upright.
constexpr std::array entries{
    Entry{"alpha", u"α", Ordinary, true},
    Entry{"beta", u"β", Ordinary, true},
    Entry{"gamma", u"γ", Ordinary, true},
    Entry{"delta", u"δ", Ordinary, true},
    Entry{"epsilon", u"ϵ", Ordinary, true},
    Entry{"varepsilon", u"ε", Ordinary, true},
    Entry{"zeta", u"ζ", Ordinary, true},
    Entry{"eta", u"η", Ordinary, true},
    Entry{"theta", u"θ", Ordinary, true},
    Entry{"vartheta", u"ϑ", Ordinary, true},
    Entry{"iota", u"ι", Ordinary, true},
    Entry{"kappa", u"κ", Ordinary, true},
    Entry{"lambda", u"λ", Ordinary, true},
    Entry{"mu", u"μ", Ordinary, true},
    Entry{"nu", u"ν", Ordinary, true},
    Entry{"xi", u"ξ", Ordinary, true},
    Entry{"pi", u"π", Ordinary, true},
    Entry{"rho", u"ρ", Ordinary, true},
    Entry{"sigma", u"σ", Ordinary, true},
    Entry{"tau", u"τ", Ordinary, true},
    Entry{"upsilon", u"υ", Ordinary, true},
    Entry{"phi", u"ϕ", Ordinary, true},
    Entry{"varphi", u"φ", Ordinary, true},
    Entry{"chi", u"χ", Ordinary, true},
    Entry{"psi", u"ψ", Ordinary, true},
    Entry{"omega", u"ω", Ordinary, true},
    Entry{"Gamma", u"Γ", Ordinary, false},
    Entry{"Delta", u"Δ", Ordinary, false},
    Entry{"Theta", u"Θ", Ordinary, false},
    Entry{"Lambda", u"Λ", Ordinary, false},
    Entry{"Xi", u"Ξ", Ordinary, false},
    Entry{"Pi", u"Π", Ordinary, false},
    Entry{"Sigma", u"Σ", Ordinary, false},
    Entry{"Phi", u"Φ", Ordinary, false},
    Entry{"Psi", u"Ψ", Ordinary, false},
    Entry{"Omega", u"Ω", Ordinary, false},
    Entry{"infty", u"∞", Ordinary, false},
    Entry{"partial", u"∂", Ordinary, false},
    Entry{"nabla", u"∇", Ordinary, false},
    Entry{"ell", u"ℓ", Ordinary, false},
    Entry{"cdots", u"⋯", Ordinary, false},
    Entry{"ldots", u"…", Ordinary, false},
    Entry{"dots", u"…", Ordinary, false},
    Entry{"prime", u"′", Ordinary, false},
    Entry{"degree", u"°", Ordinary, false},
    Entry{"circ", u"∘", Binary, false},
    Entry{"times", u"×", Binary, false},
    Entry{"cdot", u"⋅", Binary, false},
    Entry{"pm", u"±", Binary, false},
    Entry{"mp", u"∓", Binary, false},
    Entry{"div", u"÷", Binary, false},
    Entry{"ast", u"∗", Binary, false},
    Entry{"cup", u"∪", Binary, false},
    Entry{"cap", u"∩", Binary, false},
    Entry{"leq", u"≤", Relation, false},
    Entry{"le", u"≤", Relation, false},
    Entry{"geq", u"≥", Relation, false},
    Entry{"ge", u"≥", Relation, false},
    Entry{"neq", u"≠", Relation, false},
    Entry{"ne", u"≠", Relation, false},
    Entry{"approx", u"≈", Relation, false},
    Entry{"sim", u"∼", Relation, false},
    Entry{"equiv", u"≡", Relation, false},
    Entry{"propto", u"∝", Relation, false},
    Entry{"ll", u"≪", Relation, false},
    Entry{"gg", u"≫", Relation, false},
    Entry{"in", u"∈", Relation, false},
    Entry{"notin", u"∉", Relation, false},
    Entry{"subset", u"⊂", Relation, false},
    Entry{"subseteq", u"⊆", Relation, false},
    Entry{"to", u"→", Relation, false},
    Entry{"rightarrow", u"→", Relation, false},
    Entry{"leftarrow", u"←", Relation, false},
    Entry{"Rightarrow", u"⇒", Relation, false},
    Entry{"Leftrightarrow", u"⇔", Relation, false},
    Entry{"mapsto", u"↦", Relation, false},
    Entry{"sum", u"∑", LargeOp, false},
    Entry{"prod", u"∏", LargeOp, false},
    Entry{"int", u"∫", LargeOp, false},
    Entry{"oint", u"∮", LargeOp, false},
    Entry{"bigcup", u"⋃", LargeOp, false},
    Entry{"bigcap", u"⋂", LargeOp, false},
};

// Set upright as words spelled like the command itself, so a new name needs no sign. The layout
// puts a space between one of these and an ordinary atom after it.
constexpr std::array functions{"sin",    "cos",  "tan",  "cot",  "sec", "csc", "arcsin", "arccos",
                               "arctan", "sinh", "cosh", "tanh", "log", "ln",  "lg",     "exp",
                               "det",    "dim",  "deg",  "arg",  "ker", "gcd", "Pr"};
// Also set as words, but in display style their scripts go above and below; in text style the
// scripts stay beside them.
constexpr std::array namedLimits{"lim", "max", "min", "sup", "inf", "limsup", "liminf"};

// Widths in em, multiplied by the text size: at size 18, \, is 3 wide and \quad 18. The count in
// the type must follow the rows, since too few rows would leave zeroed pairs at the end.
constexpr std::array<std::pair<const char *, double>, 9> spacings{{{",", 3.0 / 18},
                                                                   {"thinspace", 3.0 / 18},
                                                                   {":", 4.0 / 18},
                                                                   {">", 4.0 / 18},
                                                                   {";", 5.0 / 18},
                                                                   {"!", -3.0 / 18},
                                                                   {" ", 0.25},
                                                                   {"quad", 1.0},
                                                                   {"qquad", 2.0}}};

// The keys keep the backslash, unlike the command names above, because | and \| are different
// signs.
constexpr std::array<std::pair<const char *, const char16_t *>, 14> delimiters{
    {{"(", u"("},
     {")", u")"},
     {"[", u"["},
     {"]", u"]"},
     {"|", u"|"},
     {"/", u"/"},
     {".", u""},
     {"\\{", u"{"},
     {"\\}", u"}"},
     {"\\|", u"‖"},
     {"\\langle", u"⟨"},
     {"\\rangle", u"⟩"},
     {"\\lbrace", u"{"},
     {"\\rbrace", u"}"}}};

} // namespace

// Tries signs, then functions, then named limits; the first match wins, so a name put in two
// tables takes the meaning of the earlier one. The two word lists return the name itself as the
// text to draw.
std::optional<TexSymbol> texSymbol(QStringView name)
{
    for (const auto &entry : entries)
        if (name == QLatin1StringView(entry.name))
            return TexSymbol{QString::fromUtf16(entry.sign), entry.kind, entry.italic};
    for (const char *function : functions)
        if (name == QLatin1StringView(function))
            return TexSymbol{name.toString(), Function, false};
    for (const char *limit : namedLimits)
        if (name == QLatin1StringView(limit))
            return TexSymbol{name.toString(), NamedLimit, false};
    return std::nullopt;
}

// Everything not listed is ordinary, brackets and commas included, and so gets no operator gap in
// a row.
TexSymbolClass texCharClass(QChar character)
{
    switch (character.unicode()) {
    case '+':
    case '-':
    case '*':
        return Binary;
    case '=':
    case '<':
    case '>':
        return Relation;
    default:
        return Ordinary;
    }
}

// The parser asks here before it tries any other meaning of a command, so a key added to the
// spacings hides a symbol of the same name.
std::optional<double> texSpacing(QStringView name)
{
    for (const auto &[command, em] : spacings)
        if (name == QLatin1StringView(command))
            return em;
    return std::nullopt;
}

// Takes the token with its backslash, if it has one. A character without a row, such as <, gives
// no value, and the formula that uses it as a fence does not lay out.
std::optional<QString> texDelimiter(QStringView token)
{
    for (const auto &[text, sign] : delimiters)
        if (token == QLatin1StringView(text))
            return QString::fromUtf16(sign);
    return std::nullopt;
}

} // namespace tavrolo::content_widgets
