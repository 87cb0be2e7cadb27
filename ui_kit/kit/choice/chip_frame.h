#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tavrolo::kit {

class TavroloCheckbox;

/// The untyped part of TavroloChipWithDropdown: the bordered chip with its checkbox and
/// monospace label, and a slot after them shown only while checked.
class ChipFrame : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] bool isChecked() const;

    [[nodiscard]] QWidget *dropdownSlot() const { return m_slot; }

    /// The chip's right padding: 0 while checked, 8 otherwise.
    [[nodiscard]] int rightPadding() const;

protected:
    ChipFrame(const QString &label,
              bool checked,
              std::function<void(bool)> onCheckedChanged,
              QWidget *slotContent,
              QWidget *parent);

    void setCheckedLook(bool checked);

    void paintEvent(QPaintEvent *event) override;

private:
    TavroloCheckbox *m_checkbox;
    QWidget *m_slot;
    QHBoxLayout *m_layout;
};

} // namespace tavrolo::kit
