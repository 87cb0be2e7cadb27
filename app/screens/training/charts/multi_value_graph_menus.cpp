/*
 * Turns the graph's current settings, zoom state and callbacks into lists of menu items.
 * buildGraphMenus collects one list per menu, and graphOverflowEntries can fold the finished menus
 * into the groups of a single popup. The items are a snapshot: labels, check marks and counts stay
 * as built, so showing a newer state takes another build. Actions that touch the settings hold the
 * notifier through a QPointer and own copies of the keys and callbacks, because a click comes
 * after the building call has returned.
 */
#include "screens/training/charts/multi_value_graph_menus.h"

#include "l10n/l10n.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/zone_overlays.h"
#include "ui_kit/kit/theme_service.h"

#include <cmath>

namespace tavrolo::training_charts {

namespace {

using kit::TavroloMenuItem;
using l10n::L10n;
using widget_spec::YAxisSide;

// Inclusive limit: a header 760 wide gets the menubar, one 759 wide the "More" button.
constexpr int menubarMinWidth = 760;

QString leftText()
{
    return L10n::pick(u"Left", u"Vasen");
}

QString rightText()
{
    return L10n::pick(u"Right", u"Oikea");
}

QString noneText()
{
    return L10n::pick(u"None", u"Ei mitään");
}

// Makes an item without an icon. An empty action is passed for entries that only open a submenu,
// where the sub-items do the work.
TavroloMenuItem entry(QString label, std::function<void()> action, bool checked = false)
{
    TavroloMenuItem item{.label = std::move(label), .action = std::move(action)};
    item.checked = checked;
    return item;
}

TavroloMenuItem iconEntry(kit::Icon icon, QString label, std::function<void()> action)
{
    return {.icon = icon, .label = std::move(label), .action = std::move(action)};
}

/// A checked entry that flips one on/off setting; its label says what a click does.
TavroloMenuItem flipEntry(GraphSettingsNotifier &settings,
                          bool (GraphSettingsNotifier::*isOn)() const,
                          void (GraphSettingsNotifier::*turn)(bool),
                          QString whenOn,
                          QString whenOff)
{
    // The menu may outlive the notifier. The QPointer turns null when the notifier is destroyed,
    // and the click then does nothing.
    const QPointer<GraphSettingsNotifier> notifier(&settings);
    const bool on = (settings.*isOn)();
    return entry(
        on ? std::move(whenOn) : std::move(whenOff),
        [notifier, isOn, turn] {
            // Negates the setting as it is at the click, not the `on` the label was built from, so
            // running the same entry twice switches the setting there and back.
            if (notifier)
                ((*notifier).*turn)(!((*notifier).*isOn)());
        },
        on);
}

// Falls back to the left axis when no sideOf callback is set, since calling an empty std::function
// would throw.
YAxisSide sideOf(const GraphMenuActions &actions, const QString &key)
{
    return actions.sideOf ? actions.sideOf(key) : YAxisSide::Left;
}

std::vector<TavroloMenuItem> variablesMenu(GraphSettingsNotifier &settings,
                                           const GraphMenuActions &actions)
{
    const QStringList available = settings.availableMetrics();
    // With no metrics the menu still gets one disabled line, so it explains itself instead of
    // opening empty.
    if (available.isEmpty()) {
        return {{.label = L10n::pick(u"No variables available", u"Ei muuttujia saatavilla"),
                 .enabled = false}};
    }
    const QPointer<GraphSettingsNotifier> notifier(&settings);
    std::vector<TavroloMenuItem> items;
    for (const QString &key : available) {
        const bool visible = settings.isVisible(key);
        const YAxisSide side = sideOf(actions, key);
        // Makes the click action for one side. Everything is captured by value because `key`
        // refers to a local list and `actions` to the caller's object, neither of which need exist
        // when the click comes.
        auto onSide = [notifier, key, setSide = actions.setSide](YAxisSide to) {
            return [notifier, key, setSide, to] {
                if (!notifier)
                    return;
                // toggleVariable flips, so it may run only for a hidden metric; without the check,
                // moving a shown metric to the other axis would hide it. Picking "Right" for a
                // hidden "hr" first shows it and then puts it on the right.
                if (!notifier->isVisible(key))
                    notifier->toggleVariable(key);
                // The side is written last because setSide also rebuilds the graph, and that
                // rebuild should already find the metric visible.
                if (setSide)
                    setSide(key, to);
            };
        };
        // The parent's mark tells whether the metric is shown. Below it the side marks also
        // require visibility, because sideOf answers for hidden metrics too; a hidden metric on
        // the left axis marks only "None".
        TavroloMenuItem item = entry(capitalizedMetricKey(key), {}, visible);
        item.subItems = {
            entry(leftText(), onSide(YAxisSide::Left), visible && side == YAxisSide::Left),
            entry(rightText(), onSide(YAxisSide::Right), visible && side == YAxisSide::Right),
            entry(
                noneText(),
                [notifier, key] {
                    // Checked again at the click: toggling a metric that has been hidden since the
                    // menu was built would bring it back.
                    if (notifier && notifier->isVisible(key))
                        notifier->toggleVariable(key);
                },
                !visible),
        };
        items.push_back(std::move(item));
    }
    return items;
}

// Works like the variables menu, but each zone has a setter that takes the wanted state, so its
// actions need no visibility check. The list is empty when neither a zone's metric nor "hr" is
// available.
std::vector<TavroloMenuItem> zonesMenu(GraphSettingsNotifier &settings,
                                       const GraphMenuActions &actions)
{
    const QStringList available = settings.availableMetrics();
    const QPointer<GraphSettingsNotifier> notifier(&settings);
    std::vector<TavroloMenuItem> items;
    for (const ZoneOverlay &zone : zoneOverlays()) {
        // A zone is offered only if the session has the metric it belongs to.
        if (!available.contains(zone.metric))
            continue;
        // The axis side is read and written under the overlay's own key, not under zone.metric.
        const QString overlay = zone.overlayKey.toString();
        const bool shown = (settings.*zone.shown)();
        const YAxisSide side = sideOf(actions, overlay);
        auto onSide =
            [notifier, overlay, toggle = zone.toggle, setSide = actions.setSide](YAxisSide to) {
                return [notifier, overlay, toggle, setSide, to] {
                    if (!notifier)
                        return;
                    ((*notifier).*toggle)(true);
                    if (setSide)
                        setSide(overlay, to);
                };
            };
        TavroloMenuItem item = entry(L10n::pick(zone.menuEnglish, zone.menuFinnish), {}, shown);
        item.subItems = {
            entry(leftText(), onSide(YAxisSide::Left), shown && side == YAxisSide::Left),
            entry(rightText(), onSide(YAxisSide::Right), shown && side == YAxisSide::Right),
            entry(
                noneText(),
                [notifier, toggle = zone.toggle] {
                    if (notifier)
                        ((*notifier).*toggle)(false);
                },
                !shown),
        };
        items.push_back(std::move(item));
    }
    // This zone is a plain on/off entry without a choice of axis, and it depends on heart rate
    // data being there.
    if (available.contains(u"hr")) {
        items.push_back(
            flipEntry(settings,
                      &GraphSettingsNotifier::showOptimalHRZone,
                      &GraphSettingsNotifier::toggleOptimalHRZone,
                      L10n::pick(u"Hide optimal HR zone", u"Piilota optimaalinen sykevyöhyke"),
                      L10n::pick(u"Show optimal HR zone", u"Näytä optimaalinen sykevyöhyke")));
    }
    return items;
}

std::vector<TavroloMenuItem>
thresholdsMenu(GraphSettingsNotifier &settings, const GraphMenuActions &actions, bool overflow)
{
    // Read once, so the number in the "Manage thresholds" label and the decision to offer "Clear
    // all" agree.
    const auto count = settings.thresholdLines().size();
    std::vector<TavroloMenuItem> items = {
        flipEntry(settings,
                  &GraphSettingsNotifier::showThresholdLines,
                  &GraphSettingsNotifier::toggleThresholdLines,
                  L10n::pick(u"Hide threshold lines", u"Piilota kynnysviivat"),
                  L10n::pick(u"Show threshold lines", u"Näytä kynnysviivat")),
        iconEntry(
            kit::icons::plus, L10n::pick(u"Add threshold", u"Lisää kynnys"), actions.addThreshold),
        iconEntry(graph_icons::list,
                  L10n::pick(u"Manage thresholds (", u"Hallitse kynnyksiä (")
                      + QString::number(count) + u')',
                  actions.manageThresholds),
    };
    // Without lines there is nothing to clear and the menu has three entries. With two lines the
    // label ends in "(2)" and "Clear all" makes a fourth entry; the overflow form adds the divider
    // as a fifth.
    if (count > 0) {
        if (overflow)
            items.push_back(TavroloMenuItem::divider());
        TavroloMenuItem clear = iconEntry(kit::icons::trash,
                                          L10n::pick(u"Clear all", u"Tyhjennä kaikki"),
                                          actions.clearAllThresholds);
        // The colour is taken from the theme at build time, so a theme change reaches this entry
        // with the next build.
        const QColor error = kit::ThemeService::current().app.scheme.error;
        clear.iconColor = error;
        clear.textColor = error;
        items.push_back(std::move(clear));
    }
    return items;
}

std::vector<TavroloMenuItem> optionsMenu(GraphSettingsNotifier &settings,
                                         const GraphMenuActions &actions)
{
    // The label names the mode a click leads to, while the mark shows that multiple graphs are on:
    // in that mode the entry is checked and reads "Single graph".
    std::vector<TavroloMenuItem> items = {
        flipEntry(settings,
                  &GraphSettingsNotifier::showMultipleGraphs,
                  &GraphSettingsNotifier::toggleMultipleGraphs,
                  L10n::pick(u"Single graph", u"Yksi kuvaaja"),
                  L10n::pick(u"Multiple graphs", u"Useita kuvaajia")),
    };
    if (actions.fullScreen) {
        items.push_back(iconEntry(graph_icons::fullScreen,
                                  L10n::pick(u"Full screen", u"Koko näyttö"),
                                  actions.fullScreen));
    }
    return items;
}

std::vector<TavroloMenuItem> viewMenu(GraphZoomState zoom, const GraphMenuActions &actions)
{
    // Cut off, not rounded: a level of 2.567 shows as 256%.
    const auto percent = static_cast<long long>(std::trunc(zoom.level * 100.0));
    TavroloMenuItem info{.label =
                             L10n::pick(u"Zoom: ", u"Zoomaus: ") + QString::number(percent) + u'%',
                         .enabled = false};
    // The last line only informs. It is disabled and carries a mark while the graph is zoomed.
    info.checked = zoom.isZoomed;
    // Without its action an entry stays and does nothing: the menus zoom one step from the
    // full view, and zoom out or reset lead back.
    return {
        iconEntry(graph_icons::zoomIn,
                  L10n::pick(u"Zoom in", u"Lähennä"),
                  zoom.isZoomed ? nullptr : actions.zoomIn),
        iconEntry(graph_icons::zoomOut,
                  L10n::pick(u"Zoom out", u"Loitonna"),
                  zoom.isZoomed ? actions.zoomOut : nullptr),
        iconEntry(graph_icons::resetZoom,
                  L10n::pick(u"Reset zoom", u"Nollaa zoomaus"),
                  zoom.isZoomed ? actions.resetZoom : nullptr),
        std::move(info),
    };
}

} // namespace

// Phone size is decided first; the header's width counts only for larger windows.
GraphHeaderForm graphHeaderForm(bool mobileSize, int headerWidth)
{
    if (mobileSize)
        return GraphHeaderForm::SheetButton;
    return headerWidth >= menubarMinWidth ? GraphHeaderForm::Menubar : GraphHeaderForm::MoreButton;
}

QString capitalizedMetricKey(const QString &key)
{
    if (key.isEmpty())
        return key;
    // The rest is lowered as well, so inner capitals are lost: "heartRate" becomes "Heartrate".
    return key.left(1).toUpper() + key.mid(1).toLower();
}

std::vector<kit::TavroloMenubarMenu> buildGraphMenus(GraphSettingsNotifier &settings,
                                                     GraphZoomState zoom,
                                                     const GraphMenuActions &actions,
                                                     bool overflow)
{
    // The order matters beyond the display: graphOverflowEntries assigns its icons by position, so
    // a menu moved or inserted here needs the same change in its icon array.
    return {
        {L10n::pick(u"Variables", u"Muuttujat"), variablesMenu(settings, actions)},
        {L10n::pick(u"Zones", u"Vyöhykkeet"), zonesMenu(settings, actions)},
        {L10n::pick(u"Thresholds", u"Kynnykset"), thresholdsMenu(settings, actions, overflow)},
        {L10n::pick(u"Options", u"Asetukset"), optionsMenu(settings, actions)},
        {L10n::pick(u"View", u"Näkymä"), viewMenu(zoom, actions)},
    };
}

// Takes the menus by value so that their items can be moved into the groups rather than copied.
std::vector<kit::TavroloMenuItem> graphOverflowEntries(std::vector<kit::TavroloMenubarMenu> menus)
{
    const kit::Icon icons[] = {graph_icons::variables,
                               graph_icons::zones,
                               graph_icons::thresholds,
                               kit::icons::settings,
                               graph_icons::zoomIn};
    std::vector<TavroloMenuItem> entries;
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // Menus past the end of the icon array get a default icon instead of reading beyond it.
        TavroloMenuItem group{.icon = i < std::size(icons) ? icons[i] : kit::Icon{},
                              .label = menus[i].title};
        group.subItems = std::move(menus[i].items);
        entries.push_back(std::move(group));
    }
    return entries;
}

} // namespace tavrolo::training_charts
