#include "ui_kit/kit/folding_row.h"

#include <QChildEvent>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

namespace {

/// The width a child is never given less of.
int leastWidth(const QWidget &child)
{
    const int least =
        child.minimumWidth() > 0 ? child.minimumWidth() : child.minimumSizeHint().width();
    return std::max(least, 0);
}

/// The width of a child without stretch: its preferred one within its bounds.
int keptWidth(const QWidget &child)
{
    return std::clamp(child.sizeHint().width(),
                      leastWidth(child),
                      std::max(child.maximumWidth(), leastWidth(child)));
}

int heightOf(const QWidget &child, int width)
{
    const int hint =
        child.hasHeightForWidth() ? child.heightForWidth(width) : child.sizeHint().height();
    return std::clamp(
        hint, child.minimumHeight(), std::max(child.maximumHeight(), child.minimumHeight()));
}

} // namespace

FoldingRow::FoldingRow(int spacing, int lineSpacing, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FoldingRow::addWidget(QWidget *child, int stretch)
{
    child->setParent(this);
    m_items.push_back({child, std::max(stretch, 0), m_group});
    child->show();
    updateGeometry();
}

void FoldingRow::addBreak()
{
    if (!m_items.empty() && m_items.back().group == m_group)
        ++m_group;
}

std::vector<const FoldingRow::Item *> FoldingRow::shownItems() const
{
    std::vector<const Item *> shown;
    for (const Item &item : m_items) {
        if (!item.widget->isHidden())
            shown.push_back(&item);
    }
    return shown;
}

FoldingRow::Arrangement FoldingRow::arrange(int width, bool move) const
{
    const std::vector<const Item *> items = shownItems();
    if (items.empty())
        return {};
    const auto least = [](const Item &item) {
        return item.stretch > 0 ? leastWidth(*item.widget) : keptWidth(*item.widget);
    };

    // The groups, with the least width of each.
    struct Group
    {
        std::size_t first;
        std::size_t end;
        int width;
    };

    std::vector<Group> groups;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (groups.empty() || items[i]->group != items[groups.back().first]->group) {
            groups.push_back({i, i + 1, least(*items[i])});
        } else {
            groups.back().end = i + 1;
            groups.back().width += m_spacing + least(*items[i]);
        }
    }

    // Whole groups to a line, as many as fit; a group wider than the row takes a line alone.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    int lineWidth = 0;
    for (const Group &group : groups) {
        if (!lines.empty() && lineWidth + m_spacing + group.width <= width) {
            lines.back().second = group.end;
            lineWidth += m_spacing + group.width;
        } else {
            lines.emplace_back(group.first, group.end);
            lineWidth = group.width;
        }
    }

    Arrangement arrangement;
    arrangement.lines = static_cast<int>(lines.size());
    int top = 0;
    for (const auto &[first, end] : lines) {
        const auto count = static_cast<int>(end - first);
        // The children without stretch keep their width; the rest share what is left by
        // stretch, and one whose share is below its least width takes that and leaves the
        // sharing.
        std::vector<double> widths(end - first, -1.0);
        double left = width - m_spacing * (count - 1);
        for (std::size_t i = first; i < end; ++i) {
            if (items[i]->stretch == 0) {
                widths[i - first] = keptWidth(*items[i]->widget);
                left -= widths[i - first];
            }
        }
        for (bool settled = false; !settled;) {
            settled = true;
            int stretch = 0;
            for (std::size_t i = first; i < end; ++i) {
                if (widths[i - first] < 0)
                    stretch += items[i]->stretch;
            }
            for (std::size_t i = first; i < end && stretch > 0; ++i) {
                const int floor = leastWidth(*items[i]->widget);
                if (widths[i - first] < 0 && left * items[i]->stretch / stretch < floor) {
                    widths[i - first] = floor;
                    left -= floor;
                    settled = false;
                    break;
                }
            }
            if (settled) {
                for (std::size_t i = first; i < end; ++i) {
                    if (widths[i - first] < 0)
                        widths[i - first] = left * items[i]->stretch / stretch;
                }
            }
        }
        int height = 0;
        for (std::size_t i = first; i < end; ++i) {
            height = std::max(
                height,
                heightOf(*items[i]->widget, static_cast<int>(std::lround(widths[i - first]))));
        }
        if (move) {
            double x = 0;
            for (std::size_t i = first; i < end; ++i) {
                QWidget *child = items[i]->widget;
                const auto start = static_cast<int>(std::lround(x));
                const auto stop = static_cast<int>(std::lround(x + widths[i - first]));
                const int childHeight = heightOf(*child, stop - start);
                child->setGeometry(
                    start, top + (height - childHeight) / 2, stop - start, childHeight);
                x += widths[i - first] + m_spacing;
            }
        }
        top += height + m_lineSpacing;
    }
    arrangement.height = top - m_lineSpacing;
    return arrangement;
}

int FoldingRow::lineCount() const
{
    return arrange(width(), false).lines;
}

int FoldingRow::heightForWidth(int width) const
{
    return arrange(width, false).height;
}

QSize FoldingRow::sizeHint() const
{
    int width = 0;
    const std::vector<const Item *> items = shownItems();
    for (const Item *item : items)
        width += std::max(item->widget->sizeHint().width(), leastWidth(*item->widget));
    width += m_spacing * std::max(static_cast<int>(items.size()) - 1, 0);
    return {width, arrange(width, false).height};
}

QSize FoldingRow::minimumSizeHint() const
{
    // The widest group alone on a line.
    int widest = 0;
    int group = -1;
    int groupWidth = 0;
    for (const Item *item : shownItems()) {
        const int least = item->stretch > 0 ? leastWidth(*item->widget) : keptWidth(*item->widget);
        groupWidth = item->group == group ? groupWidth + m_spacing + least : least;
        group = item->group;
        widest = std::max(widest, groupWidth);
    }
    // The height of one line: box layouts sum their children's least heights without asking
    // for the height at the width, so a folded height here would leave blank space below a
    // wide row. The height at the width comes from heightForWidth.
    return {widest, sizeHint().height()};
}

bool FoldingRow::event(QEvent *event)
{
    // A child's size bounds changed (a row without a layout is told so by this event).
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

void FoldingRow::resizeEvent(QResizeEvent * /*event*/)
{
    arrange(width(), true);
}

void FoldingRow::childEvent(QChildEvent *event)
{
    // A child being deleted is only compared, never used.
    if (event->removed()) {
        std::erase_if(m_items, [removed = event->child()](const Item &item) {
            return static_cast<const QObject *>(item.widget) == removed;
        });
        updateGeometry();
    }
    QWidget::childEvent(event);
}

} // namespace tavrolo::kit
