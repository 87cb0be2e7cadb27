/*
 * Draws a suggested question as a tappable line of text with a tinted background under the
 * pointer. The constructor builds one label and hides the widget when the AI features are off;
 * applyLook then sets padding, font and colour from the window's width, the model's style and the
 * theme. Resizes, parent changes and theme changes run it again, while entering and leaving only
 * flip m_hovered, which paintEvent reads.
 */
#include "screens/agent_chat/page/question_prompt_widget.h"

#include "features/settings/settings_notifier.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/theme_service.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

namespace {

// Settings that cannot be read leave the assistant's suggestions on.
bool aiFeaturesEnabled()
{
    const auto settings =
        runtime::ServiceRegistry::instance().tryFind<settings::SettingsNotifier>();
    return !settings || settings->settings().aiFeaturesEnabled();
}

QColor accentColor(kit::Brightness brightness)
{
    return brightness == kit::Brightness::Dark ? QColor(0xFE, 0xCA, 0xCA)
                                               : QColor(0xC2, 0x18, 0x5B);
}

bool isSmallWindow(const QWidget &widget)
{
    // Without a parent, window() is the widget itself, so its own width is measured until it is
    // placed. The limit is exclusive: 599 is small, 600 is not.
    return widget.window()->width() < QuestionPromptWidget::smallWindowWidth;
}

} // namespace

QuestionPromptWidget::QuestionPromptWidget(QuestionPromptWidgetModel model,
                                           std::function<void()> onTap,
                                           QWidget *parent)
    : kit::TapArea(std::move(onTap), parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("questionPrompt"));
    setAttribute(Qt::WA_Hover);
    auto *column = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText); // the model's words are never markup
    m_text->setText(m_model.text);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Presses must land on the tap area, not on the label that covers it.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_text);
    if (!aiFeaturesEnabled()) {
        // Nothing of the assistant shows while its features are off, not even a gap.
        setVisible(false);
        setMaximumSize(0, 0);
    }
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { applyLook(); });
    applyLook();
}

void QuestionPromptWidget::applyLook()
{
    const bool small = isSmallWindow(*this);
    const int vertical = small ? 12 : 8;
    QMargins padding(4, vertical, 4, vertical);
    if (m_model.style && m_model.style->padding) {
        // A given padding replaces the defaults whole, on small windows too; 7.5 rounds to 8
        // pixels.
        const QuestionPromptPadding &given = *m_model.style->padding;
        padding = QMargins(
            qRound(given.left), qRound(given.top), qRound(given.right), qRound(given.bottom));
    }
    layout()->setContentsMargins(padding);
    QFont font = m_text->font();
    font.setPixelSize(small ? 14 : 12);
    font.setWeight(QFont::DemiBold);
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, accentColor(kit::ThemeService::current().brightness()));
    m_text->setPalette(palette);
    update();
}

void QuestionPromptWidget::paintEvent(QPaintEvent *)
{
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = accentColor(kit::ThemeService::current().brightness());
    tint.setAlphaF(0.1F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(rect(), 8, 8);
}

void QuestionPromptWidget::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void QuestionPromptWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void QuestionPromptWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // QWidget's own handler ignores the event, which makes Qt pass it to the parent, so it has to
    // run after the tap handling.
    kit::TapArea::mouseReleaseEvent(event);
    // The release goes on to the message around the prompt as well.
    QWidget::mouseReleaseEvent(event);
}

void QuestionPromptWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLook();
}

void QuestionPromptWidget::changeEvent(QEvent *event)
{
    // A new parent can mean another window and so another width to measure. applyLook changes the
    // font and palette of the label, not of this widget, so it does not lead back here.
    if (event->type() == QEvent::ParentChange)
        applyLook();
    QWidget::changeEvent(event);
}

} // namespace tavrolo::agent_chat
