#pragma once

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace tavrolo::kit {
class OutlineField;
class TavroloDenseTextField;
} // namespace tavrolo::kit

namespace tavrolo::filter_editor {
class FilterSuggestionList;
}

namespace tavrolo::custom_metrics_ui {

/// Colours every catalogue variable of the text that stands as a whole word by its domain.
class ExpressionHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    ExpressionHighlighter(const QSet<QString> *variables, int longestVariable, QTextDocument *doc);

    void setDark(bool dark);

protected:
    void highlightBlock(const QString &text) override;

private:
    const QSet<QString> *m_variables;
    int m_longest;
    bool m_dark = false;
};

struct CustomMetricTextInputOptions
{
    QString expression{};
    /// The full text after every change (not the starting text).
    std::function<void(const QString &)> onChanged{};
    QString errorText{};
    bool showLabel = true;
    /// The phone layout: at most 3 lines, no focus at once.
    bool phone = false;
    /// Off where another field of the form takes the focus first.
    bool autofocus = true;
};

/// The expression field of the custom metric editor: 2 to 5 lines (3 on phones), catalogue
/// variables coloured as whole words, a Backspace right after one removes it whole, and the
/// names that complete the last word in a popover under the field that never takes the focus.
/// The custom names are those of the registered custom metrics notifier.
class CustomMetricTextInput final : public QWidget
{
    Q_OBJECT

public:
    explicit CustomMetricTextInput(CustomMetricTextInputOptions options, QWidget *parent = nullptr);
    ~CustomMetricTextInput() override;

    [[nodiscard]] QPlainTextEdit *editor() const { return m_edit; }

    [[nodiscard]] kit::OutlineField *field() const { return m_field; }

    [[nodiscard]] QString text() const;

    void setErrorText(const QString &errorText);

    /// The names the box offers for the current text.
    [[nodiscard]] const QStringList &suggestions() const { return m_suggestions; }

    [[nodiscard]] bool isSuggestionBoxOpen() const { return m_surface != nullptr; }

    [[nodiscard]] int highlightedSuggestion() const { return m_highlighted; }

    [[nodiscard]] filter_editor::FilterSuggestionList *suggestionList() const;

    /// Puts the suggestion in place of the last word, the caret at the end.
    void chooseSuggestion(const QString &suggestion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged();
    void refreshSuggestions();
    void syncSurface();
    void openSurface();
    void closeSurface();
    [[nodiscard]] bool removeVariableBeforeCaret();
    [[nodiscard]] QStringList customNames() const;

    std::function<void(const QString &)> m_onChanged;
    bool m_phone;
    kit::TavroloDenseTextField *m_input;
    QPlainTextEdit *m_edit;
    kit::OutlineField *m_field;
    ExpressionHighlighter *m_highlighter;
    QString m_lastText;
    QStringList m_suggestions;
    int m_highlighted = -1;
    bool m_suppressed = false; ///< Escape or a pick closed the box until the next edit
    QPointer<QWidget> m_surface;
    QPointer<filter_editor::FilterSuggestionList> m_list;
};

} // namespace tavrolo::custom_metrics_ui
