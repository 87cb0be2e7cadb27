#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::kit {

class TavroloDenseTextField;

struct TavroloSaveableTextFieldOptions
{
    QString initialValue{}; ///< read once, when the field is made
    std::function<void(const QString &)> onSave{};
    QString label{};
    QString hint{};
    int width = 240;
};

/// Shows its value with a pencil; a tap opens an editor with a save button. It leaves edit mode
/// only by saving (Enter or the button), which also happens when the text did not change.
class TavroloSaveableTextField final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloSaveableTextField(TavroloSaveableTextFieldOptions options,
                                      QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editing; }

    [[nodiscard]] const QString &currentValue() const { return m_value; }

    /// What display mode shows: the value, or the hint while the value is empty.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] TavroloDenseTextField *editorField() const { return m_editor; }

    /// Switches between display and edit mode; entering edit mode starts from the current value.
    void toggleEditing();

    /// Takes the editor's text as the value, leaves edit mode and reports the text.
    void commit();

    /// The owner's value after a rebuild; an edit in progress keeps its text.
    void setValue(const QString &value);

private:
    void setEditing(bool editing);

    TavroloSaveableTextFieldOptions m_options;
    QString m_value;
    bool m_editing = false;
    QWidget *m_display;
    QWidget *m_editRow;
    TavroloDenseTextField *m_editor;
};

} // namespace tavrolo::kit
