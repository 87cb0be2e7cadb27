/*
 * Switches a card body between the pages of one stacked layout, replacing the text page on each
 * call but keeping the content page while its revisions match.
 */
#include "ui_kit/dashboard_cards/query_state_pages.h"

#include "ui_kit/dashboard_cards/tavrolo_error_state.h"

#include <QStackedLayout>

namespace tavrolo::dashboard_cards {

QueryStatePages::QueryStatePages(QWidget *owner, QWidget *spinner)
    : m_pages(new QStackedLayout(owner))
    , m_spinner(spinner)
{
    m_pages->addWidget(m_spinner);
}

void QueryStatePages::showSpinner()
{
    m_pages->setCurrentWidget(m_spinner);
}

void QueryStatePages::showText(const QString &text)
{
    // Deleting the panel also takes it out of the layout; before the first text it is null and
    // nothing happens.
    delete m_text;
    m_text = new TavroloErrorText(text);
    m_pages->addWidget(m_text);
    m_pages->setCurrentWidget(m_text);
}

void QueryStatePages::showContent(std::vector<quint64> revisions,
                                  const std::function<QWidget *()> &build)
{
    // Spinner and text leave the content in place: revisions {3}, an error, then {3} again show
    // the same widget, while {4} builds a new one.
    if (!m_content || revisions != m_builtRevisions) {
        delete m_content;
        m_content = build();
        m_builtRevisions = std::move(revisions);
        m_pages->addWidget(m_content);
    }
    m_pages->setCurrentWidget(m_content);
}

QWidget *QueryStatePages::current() const
{
    return m_pages->currentWidget();
}

} // namespace tavrolo::dashboard_cards
