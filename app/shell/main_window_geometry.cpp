/*
 * Turns a saved rectangle and maximised flag into the placement a window opens with, and moves
 * both to and from the preferences store. A missing or malformed rectangle reads as nothing, which
 * the placement step treats as a first start. Reader and writer share one text form,
 * "x,y,width,height", and must change together.
 */
#include "shell/main_window_geometry.h"

#include "platform/preferences_store.h"

#include <QStringList>

#include <algorithm>

namespace tavrolo::shell {

namespace {
constexpr QSize firstSize{1280, 1000};
constexpr QSize leastSize{1000, 800};

// Cut to the area but never below the least size; a window larger than the area keeps to its
// left and top edges.
QRect fittedInside(QRect rect, const QRect &area)
{
    // The least size comes last so that it wins over a small area: on 900 × 700, a 1280 × 900
    // window is cut to 900 × 700, then grown to 1000 × 800.
    rect.setSize(rect.size().boundedTo(area.size()).expandedTo(leastSize));
    // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a window 1000
    // wide starts at 920 at most.
    const int left = std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1));
    const int top = std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1));
    rect.moveTo(left, top);
    return rect;
}
} // namespace

MainWindowPlacement mainWindowPlacement(const std::optional<StoredWindowGeometry> &stored,
                                        const QRect &available)
{
    if (!stored || stored->normal.isEmpty()) {
        const QSize size = firstSize.boundedTo(available.size()).expandedTo(leastSize);
        // An area 1920 wide gives a left offset of (1920 - 1280) / 2 = 320. An area narrower than
        // the least size would give a negative offset, so it is held at 0.
        const QRect normal(available.left() + std::max(0, (available.width() - size.width()) / 2),
                           available.top(),
                           size.width(),
                           size.height());
        return {normal, leastSize, true};
    }
    return {fittedInside(stored->normal, available), leastSize, stored->maximized};
}

std::optional<StoredWindowGeometry>
readWindowGeometry(const platform::PreferencesStore &preferences)
{
    const auto text = preferences.getString(QString::fromLatin1(windowGeometryKey));
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect normal(numbers[0], numbers[1], numbers[2], numbers[3]);
    // Only the size is checked: x and y may be negative, as on a screen left of or above the
    // primary one.
    if (normal.width() <= 0 || normal.height() <= 0)
        return std::nullopt;
    return StoredWindowGeometry{
        normal, preferences.getBool(QString::fromLatin1(windowMaximizedKey)).value_or(false)};
}

void writeWindowGeometry(platform::PreferencesStore &preferences,
                         const StoredWindowGeometry &geometry,
                         GeometryWrite write)
{
    const QRect &rect = geometry.normal;
    const QVariantMap values{
        {QString::fromLatin1(windowGeometryKey),
         QStringLiteral("%1,%2,%3,%4")
             .arg(rect.x())
             .arg(rect.y())
             .arg(rect.width())
             .arg(rect.height())},
        {QString::fromLatin1(windowMaximizedKey), geometry.maximized},
    };
    if (write == GeometryWrite::InBackground)
        preferences.setValuesInBackground(values);
    else
        preferences.setValues(values);
}

} // namespace tavrolo::shell
