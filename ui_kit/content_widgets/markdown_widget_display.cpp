#include "ui_kit/content_widgets/markdown_widget_display.h"

#include "core/widget_spec/widget_content.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::content_widgets {

namespace {

constexpr int cardPadding = 16;

/// The note's text style: the body style at the large body size.
kit::TextStyle bodyLarge(const kit::AppTheme &theme)
{
    return theme.text.bodyMedium.withSize(16);
}

TavroloMarkdownStyleSheet currentSheet()
{
    // The kit's text theme has no large body style, so heading 4 takes the sheet's plain one.
    return createTavroloMarkdownStyleSheet(kit::ThemeService::current().app);
}

/// Runs `apply` whenever the registered theme changes, for as long as `owner` lives.
template<typename Apply>
void followTheme(QObject *owner, Apply apply)
{
    if (const auto theme = kit::ThemeService::registered())
        QObject::connect(theme.get(), &kit::ThemeService::themeChanged, owner, apply);
}

/// The body's text: "No content" for none, and the bare "-" of a widget without content escaped,
/// as Markdown would make it an empty list item.
QString bodyText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("No content");
    return text == u"-" ? QStringLiteral("\\-") : text;
}

} // namespace

QString widgetCardText(const std::optional<widget_spec::WidgetContent> &content)
{
    return content ? content->text : QStringLiteral("-");
}

MarkdownWidgetDisplay::MarkdownWidgetDisplay(const QString &text,
                                             MarkdownLinkHandler onLink,
                                             QWidget *parent)
    : QWidget(parent)
    , m_body(new TavroloMarkdownBody(bodyText(text),
                                     currentSheet(),
                                     {.keepLineBreaks = true, .onLink = std::move(onLink)},
                                     this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->addWidget(m_body);
    layout->addStretch(1);
    followTheme(this, [this] { m_body->setStyleSheet(currentSheet()); });
}

NoteWidget::NoteWidget(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("noteText"));
    // A note is shown as typed: no rich text, no Markdown.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->addWidget(label);
    layout->addStretch(1);
    applyTheme();
    followTheme(this, [this] { applyTheme(); });
}

void NoteWidget::applyTheme()
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *label = findChild<QLabel *>(QStringLiteral("noteText"));
    label->setFont(bodyLarge(theme).font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.scheme.onSurface);
    label->setPalette(palette);
}

} // namespace tavrolo::content_widgets
