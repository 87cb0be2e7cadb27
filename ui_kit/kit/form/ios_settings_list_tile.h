#pragma once

#include "ui_kit/kit/form/form_rules.h"
#include "ui_kit/kit/form/grouped_tap_row.h"

#include <QMargins>

#include <functional>
#include <optional>

namespace tavrolo::kit {

struct IosSettingsListTileOptions
{
    QString title{};
    QString subtitle{};
    QWidget *leading = nullptr;  ///< taken
    QWidget *trailing = nullptr; ///< taken when shown, else deleted
    std::function<void()> onTap{};
    IosSettingsListTileType type = IosSettingsListTileType::Navigation;
    std::optional<bool> toggleValue{};
    std::function<void(bool)> onToggle{}; ///< needed by toggle tiles
    QString valueText{};
    QMargins padding{16, 8, 16, 8};
    int minHeight = 44;
    int leadingSize = 28;
};

/// A settings row whose type decides its end: a chevron, a checkbox, a value or the caller's
/// trailing element.
class IosSettingsListTile final : public GroupedTapRow
{
    Q_OBJECT

public:
    explicit IosSettingsListTile(IosSettingsListTileOptions options, QWidget *parent = nullptr);

    [[nodiscard]] ListTileTrailing trailingPart() const { return m_trailingPart; }

private:
    [[nodiscard]] QWidget *makeTrailing(IosSettingsListTileOptions &options);

    ListTileTrailing m_trailingPart;
};

} // namespace tavrolo::kit
