#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::home {

/// The text the switcher shows: the name, or the placeholder for an empty name.
[[nodiscard]] QString titleSwitcherText(const QString &name, const QString &placeholder);

/// The selected dashboard's name with a small indicator; a tap opens a menu of every dashboard
/// (the current one checked). Disabled, or without names, it opens nothing.
class DashboardTitleSwitcher final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxTextWidth = 200;
    /// The least of a long name the switcher keeps when its row is short of room.
    static constexpr int minTextWidth = 72;

    DashboardTitleSwitcher(std::function<void(const QString &)> onSelected,
                           QWidget *parent = nullptr);

    void setState(const QString &currentName, std::vector<QString> names, bool enabled);

    [[nodiscard]] QString shownText() const;
    /// A width the switcher asks for whatever its name (none: as wide as the name).
    void setPreferredWidth(std::optional<int> width);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void openMenu();

    std::function<void(const QString &)> m_onSelected;
    QString m_current;
    std::vector<QString> m_names;
    bool m_hovered = false;
    std::optional<int> m_preferredWidth;
};

} // namespace tavrolo::home
