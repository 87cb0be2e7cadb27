#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;

namespace tavrolo::kit {
class SurfaceOutcome;
}

namespace tavrolo::home {

/// The space between a full-screen dialog and the window's edges.
inline constexpr int fullScreenDialogInset = 32;

/// The dialog's content area in a window: its width less 64, its height less 64 and the system
/// insets at the top and bottom.
[[nodiscard]] QSize fullScreenContentSize(QSize window, QMargins systemInsets = {});

/// One widget as large as the window allows: 32 px from the window's edges on the theme's page
/// background, 16 px of padding, a row with the close button at its right end, 16 px, and the
/// content filling the rest. A change of the window's insets animates over 100 ms.
class FullScreenDialog final : public QWidget
{
    Q_OBJECT

public:
    /// content: the widget's tile in its full-screen form, made under the given parent.
    explicit FullScreenDialog(std::function<QWidget *(QWidget *parent)> content,
                              QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }

    /// The window's system insets (none on the desktop); a change eases over 100 ms.
    void setSystemInsets(QMargins insets);

    /// The dialog's rectangle in a window area of the given size.
    [[nodiscard]] QRect placement(QSize area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QMargins m_from;
    QMargins m_to;
    double m_progress = 1.0;
    QVariantAnimation *m_insetAnimation;
};

/// Opens the dialog over the window of context; resolves when it is closed or dismissed.
std::shared_ptr<kit::SurfaceOutcome>
showFullScreenDialog(QWidget *context,
                     std::function<QWidget *(QWidget *parent)> content,
                     QMargins systemInsets = {});

} // namespace tavrolo::home
