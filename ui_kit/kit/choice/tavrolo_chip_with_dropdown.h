/*
 * Puts a typed dropdown into a chip. The options are split between the ChipFrame base, which gets
 * the label, the checked state and its callback, and makeSlot, which builds the dropdown inside a
 * slot widget of fixed size. The chip stores nothing of its own: setChecked and setValue pass the
 * owner's state on to the base and the dropdown.
 */
#pragma once

#include "ui_kit/kit/choice/chip_frame.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

namespace tavrolo::kit {

template<typename T>
struct TavroloChipWithDropdownOptions
{
    QString label{};
    bool checked = false;
    std::function<void(bool)> onCheckedChanged{};
    std::optional<T> value{};
    std::function<void(const T &)> onChanged{};
    std::vector<T> items{};
    QString placeholder{};
    std::function<QString(const T &)> itemLabel{};
    int width = 100; ///< of the dropdown's slot
};

/// A chip that switches a series on and, while on, offers a borderless dropdown.
template<typename T>
class TavroloChipWithDropdown final : public ChipFrame
{
public:
    // Several arguments of the base call read the options, and C++ leaves their order open, so
    // none of them may move out of it.
    explicit TavroloChipWithDropdown(TavroloChipWithDropdownOptions<T> options,
                                     QWidget *parent = nullptr)
        : ChipFrame(
            options.label, options.checked, options.onCheckedChanged, makeSlot(options), parent)
    {}

    [[nodiscard]] TavroloDropdownButton<T> *dropdown() const
    {
        // The search names the base class because the template has no Q_OBJECT of its own; the
        // cast holds because makeSlot creates exactly this type.
        return static_cast<TavroloDropdownButton<T> *>(
            dropdownSlot()->findChild<DropdownButtonBase *>());
    }

    /// The owner's state, shown at once.
    void setChecked(bool checked) { setCheckedLook(checked); }

    void setValue(std::optional<T> value) { dropdown()->setValue(std::move(value)); }

private:
    static QWidget *makeSlot(const TavroloChipWithDropdownOptions<T> &options)
    {
        auto *slot = new QWidget;
        slot->setFixedWidth(options.width);
        auto *dropdown = new TavroloDropdownButton<T>(
            TavroloDropdownOptions<T>{
                .value = options.value,
                .onChanged = options.onChanged,
                .items = options.items,
                .itemLabel = options.itemLabel,
                .look = {.placeholder = options.placeholder,
                         .width = options.width,
                         .decoration = DropdownDecoration{Qt::transparent, 0.0, 8.0}}},
            slot);
        dropdown->move(0, 0);
        // Measured once, after the entries are in; the slot has no layout that would follow the
        // dropdown later.
        slot->setFixedHeight(dropdown->sizeHint().height());
        return slot;
    }
};

} // namespace tavrolo::kit
