/*
 * Builds a centred column of a painted icon and a text label. The icon comes from painter calls
 * and the palette's text colour, so it needs no image file.
 */
#include "shell/loading_placeholder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
// A line drawing of a bicycle, until the icon font arrives.
class BikeIcon final : public QWidget
{
public:
    explicit BikeIcon(QWidget *parent)
        : QWidget(parent)
    {
        // Fixed, because paintEvent draws at absolute coordinates and does not scale.
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(
            palette().color(QPalette::WindowText), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // With radius 11 around x 16 and 48 the wheels span 5 to 27 and 37 to 59, which leaves
        // room for the 3 wide pen.
        p.drawEllipse(QPointF(16, 42), 11, 11);
        p.drawEllipse(QPointF(48, 42), 11, 11);
        const QPointF pedal(30, 42), seat(24, 22), head(44, 22);
        p.drawPolyline(QList<QPointF>{QPointF(16, 42), seat, pedal, head, QPointF(48, 42)});
        p.drawLine(seat, QPointF(20, 22));
        p.drawLine(head, QPointF(42, 16));
        p.drawLine(QPointF(40, 16), QPointF(47, 16));
    }
};
} // namespace

LoadingPlaceholder::LoadingPlaceholder(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    // This stretch and the last one share the spare height equally, which keeps icon and label in
    // the middle.
    layout->addStretch();
    auto *icon = new BikeIcon(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *label = new QLabel(QStringLiteral("Loading..."), this);
    label->setObjectName(QStringLiteral("loadingText"));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace tavrolo::shell
