/*
 * Shows the markdown and note widgets with texts chosen to reach their different paths: ordinary
 * content, formulas, formulas that can't be parsed, empty text and missing content. Each widget is
 * wrapped in a painted card of fixed width, so that line wrapping doesn't depend on the window.
 * The cards read the theme when they paint.
 */
#include "ui_kit/gallery/markdown_section.h"

#include "core/widget_spec/widget_content.h"
#include "ui_kit/content_widgets/markdown_widget_display.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::gallery {

namespace {

// A raw string keeps the formulas' backslashes as written. It mixes inline and block formulas with
// a table, a list and a link, so that one sample exercises how they sit together.
const char *const trainingNote = R"(## Threshold block

Hold **3 × 12 min** at *threshold*, then check the `rTSS` below.
Cadence stays above 88 rpm.

Training stress is $\mathrm{TSS} = \frac{t \cdot NP \cdot IF}{FTP \cdot 3600} \times 100$ for a ride of $t$ seconds.

$$
CTL_n = CTL_{n-1} + \frac{TSS_n - CTL_{n-1}}{42}
$$

| Interval | Power | HR |
|:--|--:|--:|
| 1 | 281 W | 162 |
| 2 | 286 W | 165 |

- Warm up with $\alpha+\beta$ drills
- See [the plan](https://example.org/plan))";

// The last line holds an unclosed \frac and an unknown command on purpose, to bring up the source
// fallback; repairing them would remove that case from the gallery.
const char *const formulas =
    R"(Pace $v = \frac{d}{t}$, variability $\sigma^2 = \frac{1}{n}\sum_{i=1}^{n} (x_i - \bar{x})^2$ and $\sqrt{x}$.

$$\sum_{i=1}^{n} x_i^2 \leq \left( \frac{a}{b} \right)^2 + \int_0^\infty e^{-x}\,dx$$

A broken formula shows as its source: $\frac{a$ and $\foo$.)";

/// A card in the theme's card colours around the content, as a dashboard shows it.
class Card final : public QWidget
{
public:
    // The one-pixel margin keeps the content off the outline painted in paintEvent. Only the width
    // is fixed, so the height can follow the content.
    Card(QWidget *content, int width)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
        setFixedWidth(width);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const kit::AppSurfaceTheme &card = kit::ThemeService::current().app.card;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A theme may leave the card border unset; an invalid colour is then replaced by a
        // transparent one, so no outline shows.
        painter.setPen(QPen(card.border.isValid() ? card.border : QColor(Qt::transparent), 1));
        painter.setBrush(card.background);
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), card.radius, card.radius);
    }
};

QWidget *card(QWidget *content, int width)
{
    return new Card(content, width);
}

} // namespace

GallerySection *makeMarkdownSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Markdown and notes"),
        QStringLiteral("The markdown widget: headings, emphasis, inline and block formulas, a "
                       "pipe table and links; formulas in text and display style with the "
                       "fallback of ones that do not parse; an empty widget, one without "
                       "content, and a note shown as typed."));
    // Both texts contain characters beyond ASCII or may gain them, such as the multiplication sign
    // in the first, hence fromUtf8.
    section->addRow(
        QStringLiteral("Markdown widget"),
        {card(new content_widgets::MarkdownWidgetDisplay(QString::fromUtf8(trainingNote)), 410),
         card(new content_widgets::MarkdownWidgetDisplay(QString::fromUtf8(formulas)), 380)});
    // The note's asterisks and dollar sign would be markup in the markdown widget; here they
    // should appear as typed, which is the difference this row shows.
    section->addRow(
        QStringLiteral("Empty, missing and note"),
        {card(new content_widgets::MarkdownWidgetDisplay(QString()), 200),
         card(new content_widgets::MarkdownWidgetDisplay(content_widgets::widgetCardText({})), 200),
         card(new content_widgets::NoteWidget(
                  QStringLiteral("Race week: **easy** spins only.\nBring $20 for the entry.")),
              380)});
    return section;
}

} // namespace tavrolo::gallery
