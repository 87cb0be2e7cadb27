/*
 * Holds the rules of the widget wizard as functions without state: everything follows from the
 * arguments, with steps counted from 0.
 */
#include "screens/home/widget_add/wizard_steps.h"

#include "l10n/l10n.h"

namespace tavrolo::home_widget_add::wizard_steps {

using l10n::L10n;
using widget_spec::WidgetView;

int stepCount(WidgetView view)
{
    return view == WidgetView::Chart ? 3 : 2;
}

bool isLast(WidgetView view, int step)
{
    // Step 2 for a chart, step 1 for any other view.
    return step == stepCount(view) - 1;
}

QString title(WidgetView view, int step)
{
    if (step == 0)
        return L10n::pick(u"Basics", u"Perustiedot");
    if (view != WidgetView::Chart)
        return L10n::pick(u"Configure", u"Määritä");
    return step == 1 ? L10n::pick(u"Metrics", u"Mittarit") : L10n::pick(u"Display", u"Ulkoasu");
}

bool scrollsAsOne(WidgetView view)
{
    return view == WidgetView::Chart || view == WidgetView::StatCard || view == WidgetView::Note
           || view == WidgetView::Markdown;
}

bool canCreate(const QString &name)
{
    return !name.trimmed().isEmpty();
}

// Three dots with the first current are 18 + 8 + 8 wide plus two gaps of 8, so 50. In a width of
// 100 they start at 25, 51 and 67. A current index out of range leaves all dots narrow.
std::vector<QRectF> dotRects(int count, int current, double width)
{
    if (count <= 0)
        return {};
    double total = dotSpacing * (count - 1);
    for (int i = 0; i < count; ++i)
        total += i == current ? currentDotWidth : dotWidth;
    std::vector<QRectF> rects;
    double x = (width - total) / 2.0;
    for (int i = 0; i < count; ++i) {
        const double w = i == current ? currentDotWidth : dotWidth;
        rects.emplace_back(x, 0.0, w, dotHeight);
        x += w + dotSpacing;
    }
    return rects;
}

} // namespace tavrolo::home_widget_add::wizard_steps
