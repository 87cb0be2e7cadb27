/*
 * Holds one scroll area at a time and replaces it when the analysis opens or closes or when the
 * window crosses the narrow limit. The derived class supplies the content through
 * buildScrolledContent().
 */
#include "screens/activity/ui/day_details_page.h"

#include "common/ui_util.h"
#include "ui_kit/kit/layout_items.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::activity_ui {

// The page starts empty: a virtual call made here would not reach the derived class, so the first
// rebuild() has to come later.
DayDetailsPage::DayDetailsPage(runtime::ServiceRegistry &registry,
                               QString scrollName,
                               QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_narrow(parent ? common::isMobileSize(parent->width()) : false)
    , m_scrollName(std::move(scrollName))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void DayDetailsPage::setAnalysisOpen(bool open)
{
    if (m_analysisOpen == open)
        return;
    // Stored before rebuild(), so that the content built there sees the new state.
    m_analysisOpen = open;
    rebuild();
}

void DayDetailsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The window's width decides, as for every page: a detail window of the desktop keeps
    // the wide layout.
    const bool narrow =
        common::isMobileSize(window() == this ? event->size().width() : window()->width());
    // Resizing within the same form keeps the existing widgets; only a change of form builds them
    // again.
    if (narrow != m_narrow) {
        m_narrow = narrow;
        rebuild();
    }
}

void DayDetailsPage::rebuild()
{
    kit::discardWidget(m_page);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(m_scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildScrolledContent());
    m_page = scroll;
    m_layout->addWidget(scroll);
}

} // namespace tavrolo::activity_ui
