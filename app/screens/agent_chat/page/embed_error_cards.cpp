/*
 * Builds the cards that stand in for an embed that failed. Each create function picks a constant
 * look and a heading and passes them with the detail to errorCard, which does all the layout. The
 * outer widget carries the space above and below, the inner one the tinted fill, the padding and
 * the texts. Colours come from the theme shown at build time, and a card without a parent belongs
 * to the caller until a layout takes it.
 */
#include "screens/agent_chat/page/embed_error_cards.h"

#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

namespace {

enum class CardTint { red, orange };

// One card's look; the five cards differ only in these values.
struct CardLook
{
    CardTint tint;
    char16_t icon;
    int iconSize;
    int iconGap;
    int headingPixels;
    int detailPixels;
    // Space between the heading row and the detail below it. It has no effect when the detail
    // stands beside the icon, as the column then holds a single item.
    int detailGap;
    int padding;
    // Lies outside the tinted body, above and below it, whereas the padding lies inside.
    int verticalMargin;
    /// The detail stands under the heading's text rather than under the whole row.
    bool detailBesideIcon;
};

constexpr CardLook failureLook{CardTint::red, 0xE077, 20, 8, 14, 12, 4, 12, 8, false};
constexpr CardLook notFoundLook{CardTint::orange, 0xE193, 20, 8, 14, 12, 0, 12, 8, true};
constexpr CardLook widgetErrorLook{CardTint::red, 0xE193, 20, 8, 14, 12, 8, 16, 8, false};
constexpr CardLook questionErrorLook{CardTint::red, 0xE193, 16, 6, 12, 11, 4, 12, 4, false};

QColor tintColor(CardTint tint, kit::Brightness brightness)
{
    // The red follows the brightness of the theme; the orange is the same in both.
    return tint == CardTint::red ? kit::getRed(brightness) : QColor(0xFF, 0x98, 0x00);
}

QLabel *plainLabel(const QString &text, int pixels, bool bold, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // By default a label guesses the format and would render tags found in an id or an error;
    // plain text shows them as they are.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QWidget *
errorCard(const CardLook &look, const QString &heading, const QString &detail, QWidget *parent)
{
    const kit::Brightness brightness = kit::ThemeService::current().brightness();
    const QColor colour = tintColor(look.tint, brightness);
    auto *outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("embedErrorCard"));
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, look.verticalMargin, 0, look.verticalMargin);

    auto *card = new QWidget(outer);
    // The style sheet below selects by this name, so both must change together. Selecting by name
    // also keeps the fill and the rounded corners off the icon and the labels inside.
    card->setObjectName(QStringLiteral("embedErrorCardBody"));
    card->setAttribute(Qt::WA_StyledBackground);
    QColor fill = colour;
    // The fill is the tint at a tenth of full opacity. The style sheet needs the HexArgb form of
    // the name, since the default form drops the alpha and would give a solid colour.
    fill.setAlphaF(0.1F);
    card->setStyleSheet(
        QStringLiteral("#embedErrorCardBody { background: %1; border-radius: 8px; }")
            .arg(fill.name(QColor::HexArgb)));
    outerColumn->addWidget(card);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
    column->setSpacing(look.detailGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(look.iconGap);
    // Aligned to the top, the icon stays at the first line when a long heading wraps.
    row->addWidget(
        new kit::IconGlyph(kit::Icon{look.icon}, colour, look.iconSize, card), 0, Qt::AlignTop);
    auto *headingLabel = plainLabel(heading, look.headingPixels, true, card);
    headingLabel->setObjectName(QStringLiteral("embedErrorHeading"));
    auto *detailLabel = plainLabel(detail, look.detailPixels, false, card);
    detailLabel->setObjectName(QStringLiteral("embedErrorDetail"));
    if (look.detailBesideIcon) {
        // Heading and detail share one column right of the icon, so a wrapped detail stays aligned
        // with the heading instead of running under the icon.
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(headingLabel);
        texts->addWidget(detailLabel);
        row->addLayout(texts, 1);
        column->addLayout(row);
    } else {
        row->addWidget(headingLabel, 1);
        column->addLayout(row);
        column->addWidget(detailLabel);
    }
    return outer;
}

} // namespace

QWidget *createEmbeddedContentError(const QString &message, QWidget *parent)
{
    return errorCard(failureLook, QStringLiteral("Embedded Content Error"), message, parent);
}

QWidget *createWidgetParseError(const QString &widgetId, const QString &error, QWidget *parent)
{
    return errorCard(failureLook, QStringLiteral("Widget Parse Error: ") + widgetId, error, parent);
}

QWidget *createWidgetNotFoundError(const QString &widgetId, QWidget *parent)
{
    return errorCard(notFoundLook,
                     QStringLiteral("Widget Not Found"),
                     QStringLiteral("Widget \"%1\" has not been registered.").arg(widgetId),
                     parent);
}

QWidget *createErrorWidget(const QString &widgetId, const QString &error, QWidget *parent)
{
    return errorCard(widgetErrorLook, QStringLiteral("Widget Error: ") + widgetId, error, parent);
}

QWidget *
createQuestionPromptErrorWidget(const QString &promptId, const QString &error, QWidget *parent)
{
    return errorCard(
        questionErrorLook, QStringLiteral("Question Prompt Error: ") + promptId, error, parent);
}

} // namespace tavrolo::agent_chat
