/*
 * Maps destinations to page numbers and one animation value to everything the sidebar draws:
 * widths, opacities, paddings and row geometry. The functions hold no state, so the same input
 * gives the same frame whichever way the animation runs. Phases are clamped before they are eased,
 * which lets each element start and end at its own point of the run.
 */
#include "navigation/sidebar_rules.h"

#include "l10n/l10n.h"

#include <QEasingCurve>

#include <algorithm>

namespace tavrolo::navigation::sidebar {

namespace {
constexpr double expandedFormFrom = 0.72;

double unit(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// The clamp lets callers pass a phase that has not begun or is already over: a negative x gives
// the curve's start, one above 1 its end.
double eased(QEasingCurve::Type type, double x)
{
    return QEasingCurve(type).valueForProgress(unit(x));
}

double lerp(double from, double to, double v)
{
    return from + (to - from) * v;
}

bool hasEmail(const std::optional<authentication::AuthUser> &user)
{
    return user && user->email && !user->email->isEmpty();
}
} // namespace

// Pages are numbered across all destinations: Home 0, Explore from 1, Planning 5, Integrations 6,
// Settings from 7. Without a sub index a parent stands for its first child's page.
// popupRowPageIndex() repeats the offsets 1 and 7, so the two have to change together.
int destinationPageIndex(const QString &label, int position, std::optional<int> subIndex)
{
    if (label == u"Explore")
        return subIndex ? *subIndex + 1 : 1;
    if (label == u"Settings")
        return subIndex ? *subIndex + 7 : 7;
    if (label == u"Home")
        return 0;
    if (label == u"Planning")
        return 5;
    if (label == u"Integrations")
        return 6;
    return position;
}

bool holdsSelection(const TavroloDestination &destination, int position, int selectedPage)
{
    if (destination.label == u"Explore")
        return selectedPage >= 1 && selectedPage <= 4;
    if (destination.label == u"Settings") {
        if (destination.children.empty())
            return false;
        // With three children the range is 7 to 9, both ends included.
        const int last = static_cast<int>(destination.children.size()) - 1;
        return selectedPage >= destinationPageIndex(destination.label, position, 0)
               && selectedPage <= destinationPageIndex(destination.label, position, last);
    }
    return destinationPageIndex(destination.label, position) == selectedPage;
}

int popupRowPageIndex(const QString &parentLabel, int parentPosition, int row)
{
    if (parentLabel == u"Explore")
        return row + 1;
    if (parentLabel == u"Settings")
        return row + 7;
    return parentPosition;
}

SidebarFrame frameAt(double v)
{
    v = unit(v);
    SidebarFrame frame;
    frame.width = lerp(collapsedWidth, expandedWidth, eased(QEasingCurve::InOutCubic, v));
    frame.headerRow = v >= 0.25;
    // Starts at v = 0.35, after the header row has appeared at 0.25, so the word fades in from
    // nothing.
    frame.wordOpacity = eased(QEasingCurve::InOutQuad, (v - 0.35) / 0.65);
    // At v = 0.6 the phase is 0.4 / 0.8 = 0.5, which ease-out cubic lifts to 0.875: labels are
    // nearly whole well before the sidebar reaches its full width.
    frame.labelShare = eased(QEasingCurve::OutCubic, (v - 0.2) / 0.8);
    frame.expandedForm = v > expandedFormFrom;
    // The collapsed footer is gone at v = 0.45 and the expanded one starts at 0.62, so the two are
    // not visible together.
    frame.collapsedAuthOpacity = eased(QEasingCurve::OutQuad, 1.0 - v / 0.45);
    frame.expandedAuthOpacity = eased(QEasingCurve::OutCubic, (v - 0.62) / 0.38);
    frame.versionOpacity = eased(QEasingCurve::OutQuad, v);
    return frame;
}

SidebarStyle styleAt(double v)
{
    // These values run linearly with v, while the width in frameAt() is eased.
    v = unit(v);
    return {.groupPaddingX = lerp(4, 16, v),
            .itemPaddingX = lerp(14, 12, v),
            .itemPaddingY = lerp(6, 8, v),
            .iconSpacing = lerp(0, 12, v),
            .chevronSpacing = lerp(0, 8, v),
            .childIndent = lerp(0, 16, v)};
}

// Places the icon from the left and the chevron from the right; the label gets what remains. In an
// expanded row 218 wide and without indent, the icon spans 12 to 28, the chevron 190 to 206 and
// the label 40 to 182.
ItemRowLayout itemRowLayout(
    const SidebarStyle &style, double rowWidth, double rowHeight, bool hasChevron, double indent)
{
    ItemRowLayout layout;
    const double left = indent + style.itemPaddingX;
    const double right = rowWidth - style.itemPaddingX;
    const double iconTop = (rowHeight - iconSize) / 2.0;
    layout.icon = QRectF(left, iconTop, iconSize, iconSize);
    double labelRight = right;
    if (hasChevron) {
        const QRectF chevron(right - iconSize, iconTop, iconSize, iconSize);
        layout.chevron = chevron;
        labelRight = chevron.left() - style.chevronSpacing;
    }
    const double labelLeft = layout.icon.right() + style.iconSpacing;
    // Collapsed, the gap can turn negative: a row 44 wide with a chevron has its label from 30 to
    // 14. The clamp makes that an empty label, which the painter skips.
    layout.label = QRectF(labelLeft, 0, std::max(0.0, labelRight - labelLeft), rowHeight);
    return layout;
}

double itemRowHeight(const SidebarStyle &style, double lineHeight)
{
    return std::max(iconSize, lineHeight) + 2 * style.itemPaddingY;
}

double authFooterHeight(double buttonHeight)
{
    return buttonHeight + authFooterExtra;
}

QString authStatusText(const std::optional<authentication::AuthUser> &user)
{
    if (!user)
        return l10n::L10n::pick(u"Not signed in", u"Ei kirjautunut sisään");
    // A signed-in user may have no email or an empty one; hasEmail() covers both, so the
    // dereference is reached only with a text to show.
    return hasEmail(user) ? *user->email : l10n::L10n::pick(u"Signed in", u"Kirjautunut sisään");
}

QString collapsedAuthTooltip(const std::optional<authentication::AuthUser> &user)
{
    if (!user)
        return l10n::L10n::pick(u"Not signed in", u"Ei kirjautunut sisään");
    return l10n::L10n::pick(u"Signed in as ", u"Kirjautunut käyttäjänä ")
           + (hasEmail(user) ? *user->email : l10n::L10n::pick(u"user", u"käyttäjä"));
}

PopupEntrance popupEntranceAt(double run)
{
    const double progress = eased(QEasingCurve::OutCubic, run);
    return {progress, lerp(0.85, 1.0, progress)};
}

double popupRowFillAlpha(bool selected, bool hovered)
{
    if (selected)
        return 0.10;
    return hovered ? 0.05 : 0.0;
}

double popupRowFillAt(double from, double to, double run)
{
    return lerp(from, to, eased(QEasingCurve::InOutQuad, run));
}

double sectionOpenShare(double open)
{
    return eased(QEasingCurve::InOutQuad, open);
}

QString versionLine(const QString &version)
{
    return version.isEmpty() ? QString() : QStringLiteral("v") + version;
}

} // namespace tavrolo::navigation::sidebar
