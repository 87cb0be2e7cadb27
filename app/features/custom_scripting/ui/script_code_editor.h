#pragma once

#include "tavrolo_ui_library/kit/brightness.h"

#include <Qsci/qsciscintilla.h>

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

private:
    void markErrors();

    ScriptLexer *m_lexer;
};

} // namespace tavrolo::custom_scripting_ui
