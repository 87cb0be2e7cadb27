#pragma once

#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QToolButton>

#include <functional>
#include <vector>

namespace tavrolo::kit {

template<typename T>
struct TavroloAdaptiveMenuItem
{
    T value;
    QString label;
    Icon icon{};
    bool enabled = true;
    bool destructive = false; ///< icon and label in the error colour
};

/// The menu entries of the items, in order; picking one calls `onSelected` with its value.
template<typename T>
[[nodiscard]] std::vector<TavroloMenuItem>
adaptiveMenuEntries(const std::vector<TavroloAdaptiveMenuItem<T>> &items,
                    const std::function<void(const T &)> &onSelected,
                    const QColor &errorColor)
{
    std::vector<TavroloMenuItem> entries;
    entries.reserve(items.size());
    for (const auto &item : items) {
        TavroloMenuItem entry{.icon = item.icon, .label = item.label, .enabled = item.enabled};
        entry.action = [onSelected, value = item.value] {
            if (onSelected)
                onSelected(value);
        };
        if (item.destructive) {
            entry.iconColor = errorColor;
            entry.textColor = errorColor;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

/// An icon button that opens the kit menu over itself, the same at every window size; the
/// entries are built each time it opens.
class TavroloAdaptiveMenuButton final : public QToolButton
{
    Q_OBJECT

public:
    using EntriesBuilder = std::function<std::vector<TavroloMenuItem>(const QColor &errorColor)>;

    TavroloAdaptiveMenuButton(EntriesBuilder entries,
                              Icon icon,
                              const QString &tooltip,
                              int iconSize = 16,
                              QWidget *parent = nullptr);

    template<typename T>
    static TavroloAdaptiveMenuButton *make(std::vector<TavroloAdaptiveMenuItem<T>> items,
                                           std::function<void(const T &)> onSelected,
                                           Icon icon,
                                           const QString &tooltip,
                                           int iconSize = 16)
    {
        return new TavroloAdaptiveMenuButton(
            [items = std::move(items), onSelected = std::move(onSelected)](const QColor &error) {
                return adaptiveMenuEntries(items, onSelected, error);
            },
            icon,
            tooltip,
            iconSize);
    }

private:
    void openMenu();

    EntriesBuilder m_entries;
};

} // namespace tavrolo::kit
