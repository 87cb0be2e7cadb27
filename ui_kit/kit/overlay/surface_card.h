#pragma once

#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;
class QPainter;

namespace tavrolo::kit {

/// The painted body of a surface: a fill, an optional hairline border and rounded corners (only
/// the top two for sheets).
struct SurfaceLook
{
    QColor fill;
    QColor border = Qt::transparent;
    double radius = 8.0;
    bool topCornersOnly = false;
};

/// Fills (and outlines) the box in the look.
void paintSurface(QPainter &painter, const QRectF &box, const SurfaceLook &look);

class SurfaceCard final : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceCard(SurfaceLook look, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SurfaceLook m_look;
};

/// The fill of phone dialogs and sheets: the surface in light; in dark a lifted container, so
/// the surface stands apart from the page under its barrier.
[[nodiscard]] QColor raisedSurfaceColor();

/// A plain-text label in the style, wrapping unless `singleLine`.
[[nodiscard]] QLabel *makeStyledLabel(const QString &text,
                                      const TextStyle &style,
                                      QWidget *parent,
                                      bool singleLine = false);

/// Names the frame `objectName` and outlines it in `border` with corners rounded at 8, through a
/// style sheet of that name (so the platform's panel frame never shows).
void outlineFrame(QFrame *frame, const QString &objectName, const QColor &border);

/// A frame outlined in the theme's border colour with corners rounded at 8, named `objectName`:
/// a style sheet of that name draws it, so the platform's panel frame never shows (it vanishes
/// on dark).
[[nodiscard]] QFrame *makeOutlinedFrame(const QString &objectName, QWidget *parent = nullptr);

/// The drag handle of a sheet: 40 × 4, corners rounded at 2, centred in its row.
[[nodiscard]] QWidget *makeDragHandle(const QColor &color, QWidget *parent);

} // namespace tavrolo::kit
