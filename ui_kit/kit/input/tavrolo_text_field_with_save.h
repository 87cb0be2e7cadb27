#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace tavrolo::kit {

class TavroloDenseTextField;
class TavroloIconButton;

/// The content kind of a field with save.
enum class TavroloTextFieldType { Text, Number };

struct TavroloTextFieldWithSaveOptions
{
    QString initialValue{};
    std::function<void(const QString &)> onSave{};
    QString label{};
    QString hint{};
    TavroloTextFieldType type = TavroloTextFieldType::Text;
    std::optional<int> minLines{};
    bool submitOnEnter = false;
};

/// A dense field that shows a save button while its text differs from the value it was given.
/// Numbers keep only their leading digits with at most one decimal point.
class TavroloTextFieldWithSave final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloTextFieldWithSave(TavroloTextFieldWithSaveOptions options,
                                      QWidget *parent = nullptr);

    [[nodiscard]] TavroloDenseTextField *field() const { return m_field; }

    [[nodiscard]] QString text() const;

    [[nodiscard]] bool hasChanges() const { return m_hasChanges; }

    [[nodiscard]] TavroloIconButton *saveButton() const { return m_save; }

    /// The owner's new value: the text becomes it and the save button goes.
    void setInitialValue(const QString &value);

    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(const QString &text);
    void setHasChanges(bool hasChanges);
    [[nodiscard]] bool isMultiLine() const;

    TavroloTextFieldWithSaveOptions m_options;
    bool m_hasChanges = false;
    TavroloDenseTextField *m_field;
    QWidget *m_saveSlot;
    TavroloIconButton *m_save;
    QVariantAnimation *m_slotWidth;
};

} // namespace tavrolo::kit
