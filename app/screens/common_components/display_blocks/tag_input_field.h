#pragma once

#include "ui_kit/kit/icons.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QHBoxLayout;

namespace tavrolo::display_blocks {

/// The reserve beside the tag field for its two buttons and gaps: 58 on a wide window, 82 on a
/// narrow one (below 600).
[[nodiscard]] int tagFieldButtonReserve(bool narrowWindow);
/// The field's width: the expanded width, but no more than the room the buttons leave.
[[nodiscard]] int tagFieldWidth(int expandedWidth, std::optional<int> availableWidth, bool narrow);

struct TagInputFieldOptions
{
    std::function<void(const QString &name)> onSubmit{}; ///< the name trimmed, never empty
    int expandedWidth = 120;
    std::optional<kit::Icon> icon{}; ///< of the collapsed button; the plus when none
};

/// An "Add tag" button that opens into a small name field with "Save tag" and "Cancel"; while
/// the user types, matching catalogue tags float under the field.
class TagInputField final : public QWidget
{
    Q_OBJECT

public:
    explicit TagInputField(TagInputFieldOptions options, QWidget *parent = nullptr);
    ~TagInputField() override;

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    [[nodiscard]] bool suggestionsShown() const { return m_suggestions != nullptr; }

    [[nodiscard]] QLineEdit *field() const { return m_field; }

    [[nodiscard]] QWidget *suggestionList() const { return m_suggestions; }

    void expand();
    void collapse();
    /// Submits the trimmed text unless it is blank; then clears and collapses.
    void submit();
    /// Puts the name into the field, hides the list and submits 50 ms later.
    void selectSuggestion(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void showSuggestions(const std::vector<std::pair<QString, QString>> &tags);
    void hideSuggestions();
    void syncLayout();

    TagInputFieldOptions m_options;
    bool m_expanded = false;
    QLineEdit *m_field;
    QWidget *m_saveButton;
    QWidget *m_cancelButton;
    QWidget *m_addButton;
    QPointer<QWidget> m_suggestions;
};

} // namespace tavrolo::display_blocks
