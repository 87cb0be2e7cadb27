#include "screens/training/details_view/section_blocks.h"

#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/loading/loading_bike.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_tokens.h"
#include "ui_kit/kit/themed_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrolo::training_details_view {

namespace {

// The deepest the sections lay under a tinted text: a panel of its colour on a grey card.
constexpr double tintOpacity = 0.15;
constexpr double cardOpacity = 0.12;
const QColor cardGrey(0x80, 0x80, 0x80);

// A panel painted by itself: widgets with a style sheet of their own are styled again each time
// their subtree moves to another parent, and the page's sections hold many panels and labels.
class TintedPanel final : public QFrame
{
public:
    TintedPanel(const QColor &fill, const QColor &border, int radius, QWidget *parent)
        : QFrame(parent)
        , m_fill(fill)
        , m_border(border)
        , m_radius(radius)
    {
        // The 1 px border keeps the contents inside it, drawn or not.
        setContentsMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_fill);
        if (m_border.alpha() > 0) {
            painter.setPen(QPen(m_border, 1.0));
        } else {
            painter.setPen(Qt::NoPen);
        }
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

QLabel *sectionHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    label->setFont(font);
    return label;
}

QLabel *tintedLabel(const QString &text,
                    const QColor &color,
                    double opacity,
                    int pixelSize,
                    bool bold,
                    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    if (color.isValid()) {
        // Faded toward the page, on a faint tint of its own colour, yet readable in either theme.
        kit::followThemeTextColor(label, [color, opacity](const kit::ThemeTokens &tokens) {
            const QColor surface = tokens.app.scheme.surface;
            const QColor card = kit::blendColors(surface, cardGrey, cardOpacity);
            return kit::readableOn(kit::blendColors(surface, color, opacity),
                                   kit::blendColors(card, color, tintOpacity),
                                   kit::textPenContrast);
        });
    }
    return label;
}

QFrame *tintedPanel(
    const QColor &tint, double fillOpacity, double borderOpacity, int radius, QWidget *parent)
{
    return new TintedPanel(kit::withOpacityScaled(tint, fillOpacity),
                           kit::withOpacityScaled(tint, borderOpacity),
                           radius,
                           parent);
}

QFrame *sectionDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    setTextColour(line, QColor(128, 128, 128, 60));
    return line;
}

QWidget *loadingBike(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(24, 24, 24, 24);
    row->addWidget(kit::makeLoadingBike(box), 0, Qt::AlignHCenter);
    return box;
}

} // namespace tavrolo::training_details_view
