#pragma once

#include <QWidget>

namespace tavrolo::filter_editor {

enum class HelpPresentation { Dialog, Tooltip };

/// Narrow windows (under 850 logical pixels) show help in a dialog, wide ones in a tooltip.
[[nodiscard]] HelpPresentation helpPresentationFor(double windowWidth);

/// A help icon that shows its text: a "Help" dialog on narrow windows, a tooltip surface a tap
/// dismisses on wide ones.
class TavroloHelpIcon final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloHelpIcon(QString helpText, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    void showHelp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] double iconSize() const;
    void showTooltip();

    QString m_helpText;
};

} // namespace tavrolo::filter_editor
