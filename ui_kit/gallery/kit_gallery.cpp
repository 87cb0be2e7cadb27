/*
 * Builds the scrolling gallery window from one constant table that pairs each section's object
 * name with the function that makes it. The constructor walks that table, keeps the entries whose
 * name was asked for, and stacks their widgets on a page inside a scroll area, under a fixed
 * header. The header's button flips the dark mode of the registered ThemeService; its themeChanged
 * signal then comes back to the gallery, which repaints itself and the page. The signal is
 * connected only while constructing, so the service has to be registered before a gallery is
 * created.
 */
#include "ui_kit/gallery/kit_gallery.h"

#include "ui_kit/gallery/basic_graph_section.h"
#include "ui_kit/gallery/buttons_section.h"
#include "ui_kit/gallery/calendar_blocks_section.h"
#include "ui_kit/gallery/calendar_views_section.h"
#include "ui_kit/gallery/chart_frame_section.h"
#include "ui_kit/gallery/charts_section.h"
#include "ui_kit/gallery/clock_graph_section.h"
#include "ui_kit/gallery/content_widgets_section.h"
#include "ui_kit/gallery/dashboard_cards_section.h"
#include "ui_kit/gallery/dimming_section.h"
#include "ui_kit/gallery/expansion_tile_section.h"
#include "ui_kit/gallery/forms_sections.h"
#include "ui_kit/gallery/foundation_sections.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/gallery/lanes_section.h"
#include "ui_kit/gallery/maps_section.h"
#include "ui_kit/gallery/markdown_section.h"
#include "ui_kit/gallery/menubar_section.h"
#include "ui_kit/gallery/notices_section.h"
#include "ui_kit/gallery/overlays_section.h"
#include "ui_kit/gallery/progress_cards_section.h"
#include "ui_kit/gallery/range_slider_section.h"
#include "ui_kit/gallery/sleep_activity_section.h"
#include "ui_kit/gallery/time_range_section.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace tavrolo::gallery {

namespace {

/// A gallery section: the object name tests find it by, and its maker.
struct SectionEntry
{
    // Serves both as the filter key in the constructor and as the section's object name. It is
    // read as Latin-1, so keep it to plain ASCII, and keep it unique or a lookup by name becomes
    // ambiguous.
    const char *name;
    // A plain function pointer keeps the table constexpr, and no widget is built until the
    // constructor calls it, so entries that are filtered out cost nothing.
    GallerySection *(*make)();
};

// Every kit component adds its section here.
constexpr std::array sectionEntries{
    SectionEntry{"typographySection", &makeTypographySection},
    SectionEntry{"iconsSection", &makeIconsSection},
    SectionEntry{"colorsSection", &makeColorsSection},
    SectionEntry{"buttonsSection", &makeButtonsSection},
    SectionEntry{"textInputsSection", &makeTextInputsSection},
    SectionEntry{"selectionSection", &makeSelectionSection},
    SectionEntry{"settingsFormsSection", &makeSettingsFormsSection},
    SectionEntry{"overlaysSection", &makeOverlaysSection},
    SectionEntry{"timeRangeSection", &makeTimeRangeSection},
    SectionEntry{"noticesSection", &makeNoticesSection},
    SectionEntry{"chartsSection", &makeChartsSection},
    SectionEntry{"basicGraphSection", &makeBasicGraphSection},
    SectionEntry{"clockGraphSection", &makeClockGraphSection},
    SectionEntry{"calendarBlocksSection", &makeCalendarBlocksSection},
    SectionEntry{"mapsSection", &makeMapsSection},
    SectionEntry{"galleryContentWidgetsSection", &makeContentWidgetsSection},
    SectionEntry{"chartFrameSection", &makeChartFrameSection},
    SectionEntry{"sleepActivityChartsSection", &makeSleepActivityChartsSection},
    SectionEntry{"calendarViewsSection", &makeCalendarViewsSection},
    SectionEntry{"dashboardCardsSection", &makeDashboardCardsSection},
    SectionEntry{"lanesSection", &makeLanesSection},
    SectionEntry{"galleryProgressCardsSection", &makeProgressCardsSection},
    SectionEntry{"markdownSection", &makeMarkdownSection},
    SectionEntry{"expansionTileSection", &makeExpansionTileSection},
    SectionEntry{"dimmingSection", &makeDimmingSection},
    SectionEntry{"menubarSection", &makeMenubarSection},
    SectionEntry{"rangeSliderSection", &makeRangeSliderSection},
};

/// The scrolled page: paints the theme's page background behind the sections.
class GalleryPage final : public QWidget
{
public:
    explicit GalleryPage(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("kitGalleryPage"));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        // The colour is read at each paint and not stored, so an update() after a theme change is
        // enough to show the new background.
        QPainter(this).fillRect(rect(), kit::ThemeService::current().app.pageBackground);
    }
};

QWidget *makeThemeSwitch(QWidget *parent)
{
    auto *themeSwitch = new kit::TavroloOutlinedIconButton(
        kit::icons::moon,
        kit::TavroloOutlinedIconButtonOptions{
            .onPressed =
                [] {
                    // The service is looked up at the moment of the click and not captured when
                    // the button is built; with none registered the click does nothing.
                    if (const auto theme = kit::ThemeService::registered())
                        theme->setDarkMode(!theme->isDarkMode());
                },
            .label = QStringLiteral("Light / dark"),
            .tooltip = QStringLiteral("Switch between the light and the dark theme")},
        parent);
    themeSwitch->setObjectName(QStringLiteral("themeSwitch"));
    return themeSwitch;
}

QWidget *makeHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(24, 12, 24, 12);
    auto *title = new QLabel(QStringLiteral("Tavrolo kit"), header);
    title->setTextFormat(Qt::PlainText);
    // Set once while building. The themeChanged handler only asks for repaints, so the title keeps
    // this font in both themes.
    title->setFont(kit::tavroloThemeLight().text.titleLarge.font());
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(makeThemeSwitch(header));
    return header;
}

} // namespace

// Passes the name of each table entry, so the filter in the other constructor lets them all
// through.
KitGallery::KitGallery(QWidget *parent)
    : KitGallery(sectionNames(), parent)
{}

// The table decides the order, not the list: {"iconsSection", "typographySection"} still puts
// typography first. Names that match no entry are ignored, repeated names build one section, and
// an empty list gives a page without sections.
KitGallery::KitGallery(const QStringList &only, QWidget *parent)
    : QWidget(parent)
    , m_page(new GalleryPage(this))
{
    setObjectName(QStringLiteral("kitGallery"));
    auto *sections = new QVBoxLayout(m_page);
    sections->setContentsMargins(24, 16, 24, 24);
    sections->setSpacing(28);
    for (const auto &entry : sectionEntries) {
        const QString name = QString::fromLatin1(entry.name);
        if (!only.contains(name))
            continue;
        // The section is made without a parent; addWidget below hands it to m_page, which then
        // owns it.
        auto *section = entry.make();
        section->setObjectName(name);
        sections->addWidget(section);
    }
    // Takes the surplus height when the sections are shorter than the viewport, so they stay
    // packed at the top and are not spread apart.
    sections->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page follow the viewport's width; otherwise it would stay at its size hint however
    // wide the window is.
    scroll->setWidgetResizable(true);
    // Comes after the page has its layout, as QScrollArea requires for the widget to show. It also
    // reparents the page into the scroll area, which owns it from here on; m_page stays a plain
    // pointer to it.
    scroll->setWidget(m_page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader(this));
    layout->addWidget(scroll, 1);
    // With no service registered, the gallery still builds but follows no theme change. Passing
    // this as the context drops the connection when the gallery is destroyed, so the lambda can't
    // run on a dead object.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            // The gallery and the page each fill their own background, so both are asked to
            // repaint.
            update();
            m_page->update();
        });
}

// Reads the same table as the constructor, so a new entry shows up here and in the default gallery
// without further edits.
QStringList KitGallery::sectionNames()
{
    QStringList names;
    for (const auto &entry : sectionEntries)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

// Covers what the page doesn't, such as the area behind the header, in the same colour, so no seam
// shows between them.
void KitGallery::paintEvent(QPaintEvent * /*event*/)
{
    QPainter(this).fillRect(rect(), kit::ThemeService::current().app.pageBackground);
}

} // namespace tavrolo::gallery
