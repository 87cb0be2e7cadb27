#pragma once

#include "ui_kit/kit/input/field_rules.h"
#include "ui_kit/kit/input/outline_field.h"

#include <QWidget>

#include <functional>
#include <optional>

class QValidator;

namespace tavrolo::kit {

/// The decoration variant of the fields; outline is the only one in use.
enum class TavroloFieldVariant { Outline };

/// A user edit's text mapped to the text the field keeps (the text itself when it passes).
using InputFilter = std::function<QString(const QString &)>;

/// What the standard and the dense field share.
struct TavroloFieldOptions
{
    QString text{}; ///< the starting text
    QString label{};
    QString hint{};
    QString errorText{};
    FieldLines lines{};
    bool autofocus = false;
    std::function<void(const QString &)> onChanged{};   ///< after each edit
    std::function<void(const QString &)> onSubmitted{}; ///< Enter in a one-line field
    InputFilter inputFilter{};
    QValidator *validator = nullptr;        ///< taken by the editor
    OutlineField::LookBuilder decoration{}; ///< replaces the built look whole
};

/// Base of the kit's text fields: an editor in an OutlineField, the input filter on every edit,
/// Enter and autofocus.
class TavroloFieldBase : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] OutlineField *field() const { return m_field; }

    [[nodiscard]] QWidget *editor() const { return m_field->editor(); }

    [[nodiscard]] QString text() const { return m_field->text(); }

    void setText(const QString &text) { m_field->setText(text); }

    void setErrorText(const QString &errorText) { m_field->setErrorText(errorText); }

protected:
    TavroloFieldBase(TavroloFieldOptions options,
                     OutlineField::LookBuilder look,
                     bool obscureText,
                     QWidget *parent);

    void showEvent(QShowEvent *event) override;

private:
    void handleEdit();

    std::function<void(const QString &)> m_onChanged;
    InputFilter m_inputFilter;
    OutlineField *m_field;
    bool m_autofocus;
};

struct TavroloTextFieldOptions
{
    TavroloFieldOptions field{};
    bool enabled = true;
    bool obscureText = false; ///< one line, text hidden
};

/// The standard field: as wide as its parent, one line or growing with its text.
class TavroloTextField final : public TavroloFieldBase
{
    Q_OBJECT

public:
    explicit TavroloTextField(TavroloTextFieldOptions options, QWidget *parent = nullptr);
};

struct TavroloDenseTextFieldOptions
{
    TavroloFieldOptions field{};
    std::optional<int> width{};
    std::optional<double> height{};
    bool obscureText = false;  ///< one line, text hidden
    QWidget *suffix = nullptr; ///< an icon button at the end inside the field; taken
    TavroloFieldVariant variant = TavroloFieldVariant::Outline;
};

/// The dense field's own look, for a caller's decoration that changes a part of it.
[[nodiscard]] FieldLook denseFieldLook(const ThemeTokens &tokens,
                                       FormFactor formFactor,
                                       const TavroloFieldOptions &options);

/// The compact field most forms use. A one-line field has a fixed height (the metrics', 48 with
/// a suffix) except while it shows an error; a multi-line one keeps the focus on outside taps.
class TavroloDenseTextField final : public TavroloFieldBase
{
    Q_OBJECT

public:
    explicit TavroloDenseTextField(TavroloDenseTextFieldOptions options, QWidget *parent = nullptr);

private:
    void syncSize();

    TavroloDenseTextFieldOptions m_options;
};

struct TavroloDateTextFieldOptions
{
    QString text{};
    std::function<void(const QString &)> onChanged{};
    std::function<void(const QString &)> onSubmitted{};
};

/// A typed date: digits, "/", "-", "." and spaces, at most 20 characters, under an underline.
/// Reading the date is the caller's work.
class TavroloDateTextField final : public TavroloFieldBase
{
    Q_OBJECT

public:
    explicit TavroloDateTextField(TavroloDateTextFieldOptions options, QWidget *parent = nullptr);
};

} // namespace tavrolo::kit
