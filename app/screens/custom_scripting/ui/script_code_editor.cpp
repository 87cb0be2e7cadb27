/*
 * Shows an interpreter script in a QScintilla editor, coloured and folded by the interpreter's own
 * tokens. When QScintilla asks for styling, the lexer tokenizes the whole text and sets styles and
 * fold levels in one pass, tolerating errors. After a text change the editor also runs the strict
 * tokenizer and marks the line of its error. Errors from a run arrive separately through
 * markRunError and use their own markers, so the two kinds come and go independently. Colours sit
 * in two tables indexed by style number, which applyBrightness copies into the lexer, the gutter
 * and the markers.
 */
#include "screens/custom_scripting/ui/script_code_editor.h"

#include "interpreter/tokenizer.h"

#include <Qsci/qscilexercustom.h>

#include <array>

namespace tavrolo::custom_scripting_ui {

namespace {

using interpreter::TokenKind;

// Prefixed: QsciScintilla's own enumerators would hide plain names inside its members.
enum ScriptStyle : int {
    // The numbers index both the foreground tables and the names in ScriptLexer::description, so a
    // new style needs an entry at the same place in each; StyleCount stays last as their length.
    StylePlain,
    StyleKeyword,
    StyleNumber,
    StyleText,
    StyleComment,
    StyleOperator,
    StyleError,
    StyleCount
};

struct StyleColors
{
    QColor background;
    std::array<QColor, StyleCount> foreground;
};

// The a11y-dark and a11y-light highlighting tables.
const StyleColors darkColors{QColor(0x2b, 0x2b, 0x2b),
                             {QColor(0xf8, 0xf8, 0xf2),
                              QColor(0xdc, 0xc6, 0xe0),
                              QColor(0xf5, 0xab, 0x35),
                              QColor(0xab, 0xe3, 0x38),
                              QColor(0xd4, 0xd0, 0xab),
                              QColor(0x00, 0xe0, 0xe0),
                              QColor(0xff, 0xa0, 0x7a)}};
const StyleColors lightColors{QColor(0xfe, 0xfe, 0xfe),
                              {QColor(0x54, 0x54, 0x54),
                               QColor(0x79, 0x28, 0xa1),
                               QColor(0xaa, 0x5d, 0x00),
                               QColor(0x00, 0x80, 0x00),
                               QColor(0x69, 0x69, 0x69),
                               QColor(0x00, 0x7f, 0xaa),
                               QColor(0xd9, 0x1e, 0x18)}};

// Scintilla marker numbers, separate so that one kind can be deleted without touching the others.
// They stay clear of 25 to 31, which Scintilla uses for its fold symbols.
constexpr int errorMarker = 0;
constexpr int runErrorMarker = 1;
constexpr int runErrorLineMarker = 2;
constexpr int gutterWidth = 80;
constexpr int markerMarginWidth = 16;
constexpr int foldMarginWidth = 16;

ScriptStyle styleOf(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Keyword:
        return StyleKeyword;
    case TokenKind::Number:
        return StyleNumber;
    case TokenKind::String:
        return StyleText;
    case TokenKind::Comment:
        return StyleComment;
    case TokenKind::Operator:
        return StyleOperator;
    case TokenKind::Error:
        return StyleError;
    default:
        return StylePlain;
    }
}

} // namespace

/// Colours the whole text from the tolerant tokens (no grammar of its own) and sets the fold
/// level of each line from its braces.
class ScriptLexer final : public QsciLexerCustom
{
public:
    explicit ScriptLexer(QObject *parent)
        : QsciLexerCustom(parent)
    {}

    const char *language() const override { return "Dart"; }

    QString description(int style) const override
    {
        static const char *const names[] = {
            "Default", "Keyword", "Number", "String", "Comment", "Operator", "Error"};
        return style >= 0 && style < StyleCount ? QString::fromLatin1(names[style]) : QString();
    }

    // Ignores the requested range and restyles from the start, since one typed brace or quote can
    // change the style or fold level of everything after it.
    void styleText(int, int) override
    {
        QsciScintilla *shown = editor();
        if (!shown)
            return;
        const QString text = shown->text();
        startStyling(0);
        int level = QsciScintilla::SC_FOLDLEVELBASE;
        int line = 0;
        int lineLevel = level;
        bool opensBlock = false;
        // Closes a line with the level it began at, not the level after its braces. For the three
        // lines "a {", "b" and "}" this gives base with the header flag, base + 1 and base + 1, so
        // the closing brace folds away with its block.
        const auto endLine = [&] {
            int flags = lineLevel;
            if (opensBlock)
                flags |= QsciScintilla::SC_FOLDLEVELHEADERFLAG;
            shown->SendScintilla(QsciScintilla::SCI_SETFOLDLEVEL, line, flags);
            ++line;
            lineLevel = level;
            opensBlock = false;
        };
        for (const interpreter::Token &token : interpreter::tokenizeTolerant(text)) {
            const QStringView piece = QStringView(text).mid(token.offset, token.length);
            // Scintilla counts styled UTF-8 bytes while tokens count UTF-16 units: "é" is one unit
            // but two bytes. Each call continues where the last one ended, so the tokens must
            // cover the text in order and without gaps.
            setStyling(static_cast<int>(piece.toUtf8().size()), styleOf(token.kind));
            if (token.kind == TokenKind::Operator && piece == u"{") {
                ++level;
                opensBlock = true;
            } else if (token.kind == TokenKind::Operator && piece == u"}") {
                level = std::max(level - 1, int(QsciScintilla::SC_FOLDLEVELBASE));
            }
            // A token can span several lines, and each of them needs its own fold level.
            for (const QChar c : piece) {
                if (c == u'\n')
                    endLine();
            }
        }
        endLine();
    }
};

ScriptCodeEditor::ScriptCodeEditor(QWidget *parent)
    : QsciScintilla(parent)
    , m_lexer(new ScriptLexer(this))
{
    setObjectName(QStringLiteral("scriptCodeEditor"));
    // styleText measures tokens in UTF-8 bytes, so the editor must store its text that way.
    setUtf8(true);
    setLexer(m_lexer);
    setMarginType(0, QsciScintilla::NumberMargin);
    // 80 - 16 - 16 leaves 48 px for the line numbers.
    setMarginWidth(0, gutterWidth - markerMarginWidth - foldMarginWidth);
    setMarginType(1, QsciScintilla::SymbolMargin);
    setMarginWidth(1, markerMarginWidth);
    markerDefine(QsciScintilla::Circle, errorMarker);
    markerDefine(QsciScintilla::RightArrow, runErrorMarker);
    markerDefine(QsciScintilla::Background, runErrorLineMarker);
    setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    // Has to follow setFolding, which gives the fold margin a width of its own.
    setMarginWidth(2, foldMarginWidth);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setIndentationsUseTabs(false);
    setTabWidth(2);
    setAutoIndent(true);
    setWrapMode(QsciScintilla::WrapNone);
    connect(this, &QsciScintilla::textChanged, this, &ScriptCodeEditor::markErrors);
    applyBrightness(kit::Brightness::Light);
}

ScriptCodeEditor::~ScriptCodeEditor() = default;

void ScriptCodeEditor::applyBrightness(kit::Brightness brightness)
{
    const StyleColors &colors = brightness == kit::Brightness::Dark ? darkColors : lightColors;
    QFont font(QStringLiteral("JetBrains Mono"));
    // Scintilla reads point sizes: 10 pt is the small body size at 96 dpi.
    font.setPointSize(10);
    for (int style = 0; style < StyleCount; ++style) {
        m_lexer->setColor(colors.foreground[static_cast<std::size_t>(style)], style);
        m_lexer->setPaper(colors.background, style);
        m_lexer->setFont(font, style);
    }
    m_lexer->setDefaultPaper(colors.background);
    m_lexer->setDefaultColor(colors.foreground[StylePlain]);
    setMarginsFont(font);
    setMarginsBackgroundColor(colors.background);
    setMarginsForegroundColor(colors.foreground[StyleComment]);
    setFoldMarginColors(colors.background, colors.background);
    setCaretForegroundColor(colors.foreground[StylePlain]);
    setMarkerBackgroundColor(colors.foreground[StyleError], errorMarker);
    setMarkerBackgroundColor(colors.foreground[StyleError], runErrorMarker);
    QColor errorLine = colors.foreground[StyleError];
    errorLine.setAlpha(60);
    setMarkerBackgroundColor(errorLine, runErrorLineMarker);
    // Line height 1.5: a quarter of the font size above and below each line.
    setExtraAscent(3);
    setExtraDescent(3);
    recolor();
}

void ScriptCodeEditor::showText(const QString &text)
{
    // setText clears the undo history, so writing back the text already shown would cost the user
    // their undo steps.
    if (this->text() != text)
        setText(text);
}

void ScriptCodeEditor::markRunError(std::optional<int> line)
{
    if (line == m_runErrorLine)
        return;
    markerDeleteAll(runErrorMarker);
    markerDeleteAll(runErrorLineMarker);
    m_runErrorLine = line;
    if (!line)
        return;
    markerAdd(*line - 1, runErrorMarker);
    markerAdd(*line - 1, runErrorLineMarker);
    // Also opens a fold that hides the line.
    ensureLineVisible(*line - 1);
}

std::optional<int> ScriptCodeEditor::runErrorLine() const
{
    return m_runErrorLine;
}

void ScriptCodeEditor::markErrors()
{
    // The strict tokenizer reports one error or none, so at most one line carries this marker.
    markerDeleteAll(errorMarker);
    const auto tokens =
        interpreter::tokenize(text(), QStringLiteral("package:custom_script/main.dart"));
    if (!tokens)
        markerAdd(tokens.error().line - 1, errorMarker);
}

} // namespace tavrolo::custom_scripting_ui
