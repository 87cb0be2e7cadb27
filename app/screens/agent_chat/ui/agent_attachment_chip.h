#pragma once

#include "features/agent_chat/agent_attachment.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::agent_chat {

/// The small chip of one chat attachment: icon, one-line label and, when it can be removed, a
/// close mark. Painted; it holds nothing but its options.
class AgentAttachmentChip final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        AgentAttachment attachment;
        std::function<void()> onRemove{};
        bool showTooltip = false;
        /// Shown instead of the attachment's preview text.
        std::optional<QString> label{};
    };

    /// The sizes of the chip; the larger ones in a window narrower than 600.
    struct Metrics
    {
        int iconSize;
        int labelPixelSize;
        int closeSize;
        int sidePadding;
    };

    [[nodiscard]] static Metrics metricsFor(bool narrow);

    explicit AgentAttachmentChip(Options options, QWidget *parent = nullptr);

    [[nodiscard]] QString labelText() const;

    [[nodiscard]] bool hasCloseButton() const { return static_cast<bool>(m_options.onRemove); }

    [[nodiscard]] const Metrics &metrics() const { return m_metrics; }

    /// Where the close mark is, in the chip's coordinates; empty without one.
    [[nodiscard]] QRect closeRect() const;

    /// Reads the window's width again.
    void sync();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    Options m_options;
    Metrics m_metrics;
};

} // namespace tavrolo::agent_chat
