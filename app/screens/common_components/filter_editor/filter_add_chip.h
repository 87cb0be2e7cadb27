#pragma once

#include "ui_kit/kit/tap_area.h"

#include <QColor>

#include <functional>

class QVariantAnimation;

namespace tavrolo::kit {
struct ThemeTokens;
}

namespace tavrolo::filter_editor {

/// The colours of the "Add" chip at an activity between 0 (inactive) and 1 (active).
struct FilterAddChipLook
{
    QColor fill;
    QColor border;
    double borderWidth = 0.0;
    QColor icon;
    QColor text;
};

[[nodiscard]] FilterAddChipLook filterAddChipLook(const kit::ThemeTokens &tokens, double active);

/// The "Add" chip closing the mobile filter chips; filled in the primary colour while its
/// input section is open, changing over 150 ms.
class FilterAddChip final : public kit::TapArea
{
    Q_OBJECT

public:
    FilterAddChip(std::function<void()> onTap, bool isActive, QWidget *parent = nullptr);

    void setActive(bool active);

    [[nodiscard]] bool isActive() const { return m_active; }

    /// 0 .. 1: how far the active look has come.
    [[nodiscard]] double activeProgress() const { return m_progress; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active;
    double m_progress;
    QVariantAnimation *m_animation;
};

} // namespace tavrolo::filter_editor
