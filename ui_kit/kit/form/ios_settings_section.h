#pragma once

#include <QMargins>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {

struct IosSettingsSectionOptions
{
    QString header{};
    QString footer{};
    std::vector<QWidget *> children{}; ///< the rows; taken
    QMargins margin{};                 ///< most sections have none
    QMargins headerPadding{16, 16, 16, 8};
    bool uppercaseHeader = true;
};

/// A titled group of rows on one rounded fill, with hairlines between the rows.
class IosSettingsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit IosSettingsSection(IosSettingsSectionOptions options, QWidget *parent = nullptr);

    /// The rounded group that holds the rows.
    [[nodiscard]] QWidget *group() const { return m_group; }

    /// The separators as drawn, in the group's coordinates.
    [[nodiscard]] std::vector<QRectF> separators() const;

private:
    QWidget *m_group;
};

} // namespace tavrolo::kit
