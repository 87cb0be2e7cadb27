/*
 * Holds the menus' decisions and animation arithmetic as functions without widgets: which form to
 * show, which entries an action sheet lists, and how far an entry or section has come in.
 * staggerValue gives an entry's progress, which staggerLook turns into scale, shift and opacity.
 */
#include "ui_kit/kit/menu/menu_rules.h"

#include "ui_kit/kit/form_factor.h"

#include <QEasingCurve>

#include <algorithm>
#include <numbers>

namespace tavrolo::kit {

MenuPresentationChoice chooseMenuPresentation(double windowWidth,
                                              std::optional<MobileMenuPresentation> mobile)
{
    // On a wider window the phone's choice is ignored, and a position is needed.
    if (!isPhone(windowWidth))
        return {MenuPresentation::KitMenu, true};
    switch (mobile.value_or(MobileMenuPresentation::BottomSheet)) {
    case MobileMenuPresentation::Anchored:
        return {MenuPresentation::AnchoredKitMenu, true};
    case MobileMenuPresentation::ActionSheet:
        return {MenuPresentation::ActionSheet, false};
    case MobileMenuPresentation::BottomSheet:
        break;
    }
    return {MenuPresentation::BottomSheet, false};
}

std::vector<TavroloMenuItem> actionSheetEntries(const std::vector<TavroloMenuItem> &items)
{
    std::vector<TavroloMenuItem> entries;
    for (const auto &item : items) {
        // A disabled parent takes its sub-items with it, even enabled ones. A, disabled B and C
        // with C1 and disabled C2 give A, C1.
        if (!item.enabled)
            continue;
        if (!item.hasSubItems()) {
            entries.push_back(item);
            continue;
        }
        for (const auto &sub : item.subItems) {
            if (sub.enabled)
                entries.push_back(sub);
        }
    }
    return entries;
}

double staggerValue(int index, double t)
{
    // Ends each entry at exactly 1, including those whose slice is empty.
    if (t >= 1.0)
        return 1.0;
    const double begin = std::clamp(0.05 * index, 0.0, 1.0);
    const double end = std::clamp(0.05 * index + 0.3, 0.0, 1.0);
    if (end <= begin)
        return 0.0;
    // Entry 4 runs from 0.2 to 0.5, so t = 0.35 is halfway; ease-out-back then gives about 1.09,
    // past the end value.
    const double local = std::clamp((t - begin) / (end - begin), 0.0, 1.0);
    return QEasingCurve(QEasingCurve::OutBack).valueForProgress(local);
}

StaggerLook staggerLook(double value)
{
    // Scale and shift follow the overshoot (1.09 gives 1.018 and -1.8); opacity must stay within 0
    // to 1, so it is clamped.
    return {0.8 + 0.2 * value, (1.0 - value) * 20.0, std::clamp(value, 0.0, 1.0)};
}

SectionLook sectionLook(double expansion)
{
    // The chevron turns a quarter while the section opens.
    return {expansion, (1.0 - expansion) * 10.0, expansion, expansion * 0.5 * std::numbers::pi};
}

int tileIndent(int level)
{
    return 16 * level;
}

// Always 12 more than tileIndent: level 2 gives 44 against 32.
int sectionHeaderPadding(int level)
{
    return 12 + 16 * level;
}

} // namespace tavrolo::kit
