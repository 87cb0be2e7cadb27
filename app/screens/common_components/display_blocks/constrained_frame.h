#pragma once

#include <QScrollArea>

namespace tavrolo::display_blocks {

/// Where the framed box goes across a viewport: at most 800 wide, centred.
struct FrameBoxSpan
{
    double x = 0;
    double width = 0;

    bool operator==(const FrameBoxSpan &) const = default;
};

[[nodiscard]] FrameBoxSpan constrainedFrameBoxSpan(double viewportWidth);

/// The frame of the settings pages: the content at most 800 wide, centred and padded 8, in a
/// vertical scroll view that can be dragged even when the content fits.
class TavroloConstrainedFrame final : public QScrollArea
{
    Q_OBJECT

public:
    explicit TavroloConstrainedFrame(QWidget *content, QWidget *parent = nullptr);

    /// The padded box that holds the content.
    [[nodiscard]] QWidget *box() const { return m_box; }

private:
    QWidget *m_box;
};

} // namespace tavrolo::display_blocks
