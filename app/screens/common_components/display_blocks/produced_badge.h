#pragma once

#include <QWidget>

namespace tavrolo::display_blocks {

/// "Calculated by Tavrolo", or its Finnish form when Finnish is active.
[[nodiscard]] QString producedBadgeTooltip();

/// The pill that marks a metric the application calculates itself: "Tavrolo" in the primary
/// colour, or only the application's icon when compact.
class TavroloProducedBadge final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloProducedBadge(bool compact = false, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact;
};

} // namespace tavrolo::display_blocks
