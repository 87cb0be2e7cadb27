#pragma once

#include "ui_kit/kit/choice/dropdown_button_base.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace tavrolo::kit {

template<typename T>
struct TavroloDropdownOptions
{
    std::optional<T> value{};
    std::function<void(const T &)> onChanged{};
    std::vector<T> items{};
    std::function<QString(const T &)> itemLabel{};
    DropdownLook look{};
};

/// One of a list of typed items. It keeps no value of its own: the owner passes the value and
/// sets it again after onChanged.
template<typename T>
class TavroloDropdownButton final : public DropdownButtonBase
{
public:
    explicit TavroloDropdownButton(TavroloDropdownOptions<T> options, QWidget *parent = nullptr)
        : DropdownButtonBase(std::move(options.look), parent)
        , m_options(std::move(options))
    {
        setObjectName(QStringLiteral("tavrolo-dropdown"));
        refresh();
    }

    [[nodiscard]] const std::optional<T> &value() const { return m_options.value; }

    /// The owner's value, shown at once.
    void setValue(std::optional<T> value)
    {
        m_options.value = std::move(value);
        refresh();
    }

    void setItems(std::vector<T> items)
    {
        m_options.items = std::move(items);
        refresh();
    }

protected:
    void choose(int index) override
    {
        if (index < 0 || index >= static_cast<int>(m_options.items.size()) || !m_options.onChanged)
            return;
        // Copied: the owner may replace the items inside the call.
        const T item = m_options.items[static_cast<std::size_t>(index)];
        m_options.onChanged(item);
    }

private:
    void refresh()
    {
        QStringList labels;
        std::optional<int> selected;
        for (std::size_t i = 0; i < m_options.items.size(); ++i) {
            const T &item = m_options.items[i];
            labels << (m_options.itemLabel ? m_options.itemLabel(item)
                                           : QVariant::fromValue(item).toString());
            if (m_options.value && item == *m_options.value)
                selected = static_cast<int>(i);
        }
        setEntries(std::move(labels), selected);
    }

    TavroloDropdownOptions<T> m_options;
};

} // namespace tavrolo::kit
