/*
 * Builds the gallery section that shows the Markdown widgets on cards of fixed width. Two sample
 * texts cover ordinary notes and formulas, and a second row covers empty, missing and literal
 * text. Everything is created when the section is made.
 */
#include "tavrolo_ui_library/gallery/markdown_section.h"

#include "tavrolo_ui_library/content_widgets/markdown_widget_display.h"
#include "tavrolo_ui_library/content_widgets/tavrolo_markdown_body.h"
#include "tavrolo_ui_library/gallery/gallery_section.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QVBoxLayout>

namespace tavrolo::gallery {

namespace {

// A raw string keeps the backslashes of the formulas as typed, and its line breaks count: the
// headings, table rows and list items each need their own line.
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

// The last line fails on purpose: one formula lacks a closing brace and the other uses an unknown
// command, so both show the fallback.
const char *const formulas =
    R"(Pace $v = \frac{d}{t}$, variability $\sigma^2 = \frac{1}{n}\sum_{i=1}^{n} (x_i - \bar{x})^2$ and $\sqrt{x}$.

$$\sum_{i=1}^{n} x_i^2 \leq \left( \frac{a}{b} \right)^2 + \int_0^\infty e^{-x}\,dx$$

A broken formula shows as its source: $\frac{a$ and $\foo$.)";

/// A card of the dashboard's surface colour around the content.
QWidget *card(QWidget *content, int width)
{
    auto *frame = new QWidget;
    // A plain QWidget leaves its background unpainted unless this is on, and the palette colour
    // would not show.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, kit::ThemeService::current().app.scheme.surface);
    frame->setPalette(palette);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the content to the layout makes the frame its parent, so it is deleted with the
    // frame.
    layout->addWidget(content);
    // Only the width is fixed; the height stays free to follow the wrapped text.
    frame->setFixedWidth(width);
    return frame;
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
    section->addRow(
        QStringLiteral("Markdown widget"),
        {card(new content_widgets::MarkdownWidgetDisplay(QString::fromUtf8(trainingNote)), 410),
         card(new content_widgets::MarkdownWidgetDisplay(QString::fromUtf8(formulas)), 380)});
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
