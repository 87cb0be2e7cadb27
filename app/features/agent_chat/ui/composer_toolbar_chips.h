#pragma once

#include <QWidget>

#include <functional>

// The composer toolbar's own small chips and the attach popup's frame; the data-info chips and
// the attachment chips have their own files.
namespace tavrolo::agent_chat {

inline constexpr int attachmentPopupWidth = 420;
inline constexpr int attachmentPopupMaxHeight = 520;
inline constexpr int attachmentPopupContentMinHeight = 480;

/// The attach chip: a small box in the inverse of the page's brightness with the attach icon.
class ComposerAttachChip final : public QWidget
{
    Q_OBJECT

public:
    ComposerAttachChip(bool narrow, std::function<void()> onPressed, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_narrow;
    std::function<void()> m_onPressed;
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

/// The wide attach chip's popup: 420 wide, at most 520 high, holding the content unpadded.
[[nodiscard]] QWidget *makeAttachmentPopup(QWidget *content);

} // namespace tavrolo::agent_chat
