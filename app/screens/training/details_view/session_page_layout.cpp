/*
 * Gives the page's column its side inset and makes the plain headings and rules placed between its
 * parts.
 */
#include "screens/training/details_view/session_page_layout.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace tavrolo::training_details_view {

int columnSideInset(int canvasWidth, bool phone)
{
    if (phone) {
        return pageColumnPadding;
    }
    // A canvas of 1200 gives (1200 - 900) / 2 = 150 on each side. Up to 964 the half is at most
    // 32, so the padding takes over.
    return std::max(pageColumnPadding, (canvasWidth - pageColumnMaxWidth) / 2);
}

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; letter-spacing: 1px;"));
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,60);"));
    return line;
}

} // namespace tavrolo::training_details_view
