#pragma once

#include "ui_kit/kit/theme_tokens.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::display_blocks {

class HoverFill;

/// The box colour of an explorer tab: the given colour at 70 % hovered and 30 % not; without
/// one, the primary container at 70 % hovered and nothing otherwise.
[[nodiscard]] QColor explorerTabBoxColor(const std::optional<QColor> &color,
                                         bool hovered,
                                         const kit::AppColorScheme &scheme);

struct ExplorerTabOptions
{
    std::function<void()> onClose{};
    std::optional<QColor> color{};
    std::function<void(bool)> onHover{}; ///< true on entering, false on leaving
};

/// How a tab shows its item: an icon block (taken by the tab) and a label text.
template<typename Item>
struct ExplorerTabBuilders
{
    std::function<QWidget *(const Item &)> icon;
    std::function<QString(const Item &)> label;
};

/// The closable tab of one item in a workbench: its icon, its label and a close button on a
/// rounded box whose colour follows the hover.
class TavroloExplorerTab final : public QWidget
{
    Q_OBJECT

public:
    template<typename Item>
    TavroloExplorerTab(const Item &item,
                       const ExplorerTabBuilders<Item> &builders,
                       ExplorerTabOptions options,
                       QWidget *parent = nullptr)
        : TavroloExplorerTab(builders.icon(item), builders.label(item), std::move(options), parent)
    {}

    TavroloExplorerTab(QWidget *icon,
                       const QString &label,
                       ExplorerTabOptions options,
                       QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const;

    /// The box colour the fade is heading to.
    [[nodiscard]] QColor targetBoxColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ExplorerTabOptions m_options;
    HoverFill *m_box;
};

} // namespace tavrolo::display_blocks
