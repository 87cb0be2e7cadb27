#pragma once

#include "ui_kit/kit/brightness.h"
#include "ui_kit/kit/dialog/dialog_rules.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <QWidget>

namespace tavrolo::kit {

/// The colours of the phone page sheet, in the iOS system style.
struct PageSheetColors
{
    QColor background, label, secondaryLabel;
};

[[nodiscard]] PageSheetColors pageSheetColors(Brightness brightness);

/// The phone page sheet: handle, header row and a scrolled body, dragged by its top between its
/// height ratios; let go below its minimum it closes without a value.
class PageSheetFrame final : public QWidget
{
    Q_OBJECT

public:
    PageSheetFrame(QWidget *body, const PageSheetOptions &options, QWidget *parent = nullptr);

    [[nodiscard]] double heightRatio() const { return m_drag.ratio(); }

    /// Moves the sheet's top edge down by dy pixels, as a drag does.
    void dragBy(double dy);

    /// Ends a drag: closes the sheet when it lies below its minimum.
    void endDrag();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QWidget *makeHeader(const PageSheetOptions &options);
    [[nodiscard]] QWidget *makeSlot(SheetSlot slot, const PageSheetOptions &options);

    PageSheetColors m_colors;
    SheetDrag m_drag;
    std::optional<double> m_lastY;
};

} // namespace tavrolo::kit
