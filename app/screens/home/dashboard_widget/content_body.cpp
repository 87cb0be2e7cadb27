/*
 * Keeps one child view in a column layout: the spinner and text helpers build a fresh widget and
 * hand it to show(), which retires the previous one.
 */
#include "screens/home/dashboard_widget/content_body.h"

#include "ui_kit/kit/loading/tavrolo_spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::home {

ContentBody::ContentBody(QWidget *owner)
    : m_layout(new QVBoxLayout(owner))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void ContentBody::show(QWidget *next, Qt::Alignment alignment)
{
    if (m_current) {
        // Deleted later: the change may come from inside the view it replaces.
        m_current->hide();
        // Until the event loop deletes it the old view stays in the layout; being hidden, it takes
        // no space beside its successor.
        m_current->deleteLater();
    }
    m_current = next;
    m_layout->addWidget(next, 1, alignment);
}

void ContentBody::showSpinner(int maxWidth)
{
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
    spinner->setMaximumWidth(maxWidth);
    show(spinner, Qt::AlignCenter);
}

void ContentBody::showText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    show(label, Qt::AlignCenter);
}

} // namespace tavrolo::home
