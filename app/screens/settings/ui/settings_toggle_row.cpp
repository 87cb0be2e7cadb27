/*
 * Lays out two labels and a checkbox as one switch whose value belongs to the owner. A click on
 * the texts, caught by an event filter, and a change of the checkbox both end in onChanged with
 * the wanted value. The stored value changes only in setValue, which the owner calls to confirm.
 */
#include "screens/settings/ui/settings_toggle_row.h"

#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

SettingsToggleRow::SettingsToggleRow(SettingsToggleRowOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("settingsToggleRow"));
    const kit::AppTextTheme &text = kit::ThemeService::current().app.text;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_texts = new QWidget(this);
    m_texts->setObjectName(QStringLiteral("settingsToggleRowTexts"));
    m_texts->setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    column->addWidget(kit::makeStyledLabel(m_options.title, text.titleSmall, m_texts));
    column->addWidget(kit::makeStyledLabel(m_options.subtitle, text.labelSmall, m_texts));
    // Lets clicks fall through the labels to m_texts, the one widget the event filter watches.
    for (QWidget *label : m_texts->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_texts->installEventFilter(this);
    row->addWidget(m_texts, 1);
    m_checkbox = new kit::TavroloCheckbox(
        m_options.value,
        [this](bool value) {
            if (m_options.onChanged)
                m_options.onChanged(value);
        },
        {},
        this);
    m_checkbox->setObjectName(QStringLiteral("settingsToggleRowCheckbox"));
    row->addWidget(m_checkbox, 0, Qt::AlignVCenter);
}

void SettingsToggleRow::setValue(bool value)
{
    // Both copies are needed: a click on the texts negates this one, while the checkbox shows its
    // own.
    m_options.value = value;
    m_checkbox->setValue(value);
}

bool SettingsToggleRow::eventFilter(QObject *watched, QEvent *event)
{
    // With the value false a left click asks for true, and the value stays false until setValue.
    // Releases of other buttons are swallowed without asking.
    if (watched == m_texts && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_options.onChanged)
            m_options.onChanged(!m_options.value);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::settings_ui
