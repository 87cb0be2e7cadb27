#pragma once

#include "ui_kit/kit/brightness.h"

#include <Qsci/qsciscintilla.h>

#include <optional>

namespace tavrolo::custom_scripting_ui {

class ScriptLexer;

/// The script's code editor: the interpreter's tolerant tokens coloured by the a11y-dark or
/// a11y-light table, brace folding, line numbers and tokenizer error markers in an 80-px gutter,
/// monospace text at line height 1.5.
class ScriptCodeEditor final : public QsciScintilla
{
    Q_OBJECT

public:
    explicit ScriptCodeEditor(QWidget *parent = nullptr);
    ~ScriptCodeEditor() override;

    void applyBrightness(kit::Brightness brightness);

    /// Replaces the text unless it is the text shown already.
    void showText(const QString &text);

    /// Marks the line (from 1) where the last run found the script wrong, in the gutter and by
    /// its background, and scrolls it into view; none takes the mark away.
    void markRunError(std::optional<int> line);

    /// The line (from 1) marked by markRunError, or none.
    [[nodiscard]] std::optional<int> runErrorLine() const;

private:
    void markErrors();

    ScriptLexer *m_lexer;
    std::optional<int> m_runErrorLine;
};

} // namespace tavrolo::custom_scripting_ui
