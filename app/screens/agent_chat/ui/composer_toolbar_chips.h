#pragma once

#include "ui_kit/kit/tap_area.h"

#include <functional>

// The composer toolbar's own small chips; the data-info chips and the attachment chips have
// their own files.
namespace tavrolo::agent_chat {

/// The attach chip: a small box in the inverse of the page's brightness with the attach icon.
class ComposerAttachChip final : public kit::TapArea
{
    Q_OBJECT

public:
    ComposerAttachChip(bool narrow, std::function<void()> onPressed, QWidget *parent = nullptr);

    [[nodiscard]] bool isNarrow() const { return m_narrow; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] int popupButtonPadding() const;
    /// The painted box, centred in the chip's padding.
    [[nodiscard]] QRect chipBox() const;

    bool m_narrow;
};

/// Says, read-only, that the assistant's tool calls run without asking.
class ComposerAutoApprovalChip final : public QWidget
{
    Q_OBJECT

public:
    explicit ComposerAutoApprovalChip(bool narrow, QWidget *parent = nullptr);

    [[nodiscard]] static QString labelText();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    bool m_narrow;
};

} // namespace tavrolo::agent_chat
