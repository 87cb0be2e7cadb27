/*
 * Collects the kit's feedback and display pieces in rows: a toast button, pictures, loading
 * indicators, cards, tags with a menu, an empty state and info boxes. Helpers each build the
 * widgets of one row without a parent, and the section function adds them in reading order.
 * Animated indicators are stopped at chosen positions, so repeated screenshots don't depend on
 * timing. The handlers are empty apart from the toast button's, which raises a real snackbar.
 */
#include "ui_kit/gallery/notices_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/blocks/adaptive_menu_button.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/loading/bike_motion_view.h"
#include "ui_kit/kit/loading/ecg_pulse_indicator.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>

namespace tavrolo::gallery {

namespace {
// Shared by the indicators that need no position of their own; changing it alters each screenshot
// that contains them.
constexpr double kFrozenFrame = 0.3;

QWidget *toastOpener()
{
    // The click handler needs the button, but must exist before the button does. It therefore
    // captures a shared holder that is filled in once the button is created; a reference to a
    // local would dangle after the return.
    auto self = std::make_shared<QPointer<QWidget>>();
    kit::TavroloButtonOptions options{.onPressed = [self] {
        // QPointer turns null when the button is destroyed, so a late call does nothing.
        if (!*self)
            return;
        // The button is passed as the context for the toast, which combines a title, a message and
        // a "Retry" action without a handler.
        kit::showTavroloErrorSnackbar(
            *self,
            kit::formatTavroloSnackbarMessage(
                QStringLiteral("Import"), QStringLiteral("Import failed: the file has no records")),
            kit::buildTavroloSnackbarActionButton(QStringLiteral("Retry"), {}));
    }};
    auto *opener = new kit::TavroloButton(QStringLiteral("Show a toast"), std::move(options));
    opener->setObjectName(QStringLiteral("showToast"));
    *self = opener;
    return opener;
}

QList<QWidget *> pictures()
{
    QList<QWidget *> samples;
    for (const auto variant : {kit::TavroloSvgVariant::Bike,
                               kit::TavroloSvgVariant::Shoe,
                               kit::TavroloSvgVariant::Sleep,
                               kit::TavroloSvgVariant::AiAssistant}) {
        auto *icon = new kit::TavroloIconSvg(variant);
        // Each picture gets the same 48-pixel square, so the variants line up whatever their own
        // proportions.
        icon->setFixedSize(48, 48);
        samples << icon;
    }
    return samples;
}

QList<QWidget *> indicators()
{
    auto *bike = new kit::BikeMotionView;
    bike->freezeAt(kFrozenFrame);
    auto *spin = new kit::TavroloIconSvgBouncySpinAnimated(kit::TavroloSvgVariant::Bike);
    spin->setFixedSize(48, 48);
    // This spin and the pulse below have their own stop positions, 0.15 and 0.6, and don't follow
    // kFrozenFrame.
    spin->freezeAt(0.15);
    // The callback returns a constant instead of a varying value, so the frozen pulse has the same
    // input on each run.
    auto *ecg = new kit::EcgPulseIndicator(kit::ThemeService::current().app.scheme.error,
                                           [] { return 0.5; });
    ecg->freezeAt(0.6);
    auto *small = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small);
    small->freezeAt(kFrozenFrame);
    auto *medium = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
    medium->freezeAt(kFrozenFrame);
    // Needs no freezeAt call: its progress is the fixed 0.5 given here.
    auto *progress = new kit::TavroloProgressIndicator(QStringLiteral("Importing history"), 0.5);
    progress->setFixedWidth(200);
    return {bike, spin, ecg, small, medium, progress};
}

QList<QWidget *> cards()
{
    // Takes Latin-1 text, so card texts beyond that range need another conversion.
    const auto body = [](const char *text) { return new QLabel(QString::fromLatin1(text)); };
    // The cards share width and padding and differ in one flag each, so any visible difference
    // comes from selected or hoverHighlight.
    return {new kit::TavroloCard(body("Plain card"), {.width = 140, .padding = 12}),
            new kit::TavroloCard(body("Selected"), {.width = 140, .selected = true, .padding = 12}),
            new kit::TavroloCard(body("Hover me"),
                                 {.width = 140, .hoverHighlight = true, .padding = 12})};
}

QList<QWidget *> tagChips()
{
    // Each chip covers a case: a plain hex colour, an extra value of 0.8, a string that is no
    // colour, and a chip with a callback. The third must stay unparsable to show the fallback.
    QList<QWidget *> chips{
        new kit::TagChipSquared(QStringLiteral("#ef4444"), QStringLiteral("Race")),
        new kit::TagChipSquared(QStringLiteral("#22c55e"), QStringLiteral("Long run"), 0.8),
        new kit::TagChipSquared(QStringLiteral("not a colour"), QStringLiteral("Fallback")),
        new kit::TagChipSquared(QStringLiteral("#a855f7"), QStringLiteral("Hills"), 1, [] {}),
    };
    // The template argument is the type of the entries' values, so choosing "Edit" would hand 1 to
    // the callback and "Delete" 2; the sample ignores both.
    chips << kit::TavroloAdaptiveMenuButton::make<int>(
        {{.value = 1, .label = QStringLiteral("Edit"), .icon = kit::icons::pencil},
         {.value = 2,
          .label = QStringLiteral("Delete"),
          .icon = kit::icons::trash,
          .destructive = true}},
        [](const int &) {},
        kit::icons::settings,
        QStringLiteral("Options"));
    return chips;
}

QWidget *emptyState()
{
    // Sized here, before it is passed on as the icon of the empty state.
    auto *bike = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike);
    bike->setFixedSize(48, 48);
    return kit::makeTavroloEmptyState(
        {.compact = true,
         .iconView = bike,
         .title = QStringLiteral("No sessions yet"),
         .message = QStringLiteral("Import a FIT or TCX file to see it here."),
         .action = new kit::TavroloButton(QStringLiteral("Import"), {.onPressed = [] {}})});
}
} // namespace

GallerySection *makeNoticesSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Notices, pictures and blocks"),
        QStringLiteral("Toasts, the product pictures, loading indicators (stopped at one frame) "
                       "and the display blocks of the screens."));
    section->addRow(QStringLiteral("Toast"), {toastOpener()});
    section->addRow(QStringLiteral("Pictures"), pictures());
    section->addRow(QStringLiteral("Loading"), indicators());
    section->addRow(QStringLiteral("Cards"), cards());
    section->addRow(QStringLiteral("Tags and menu"), tagChips());
    section->addRow(QStringLiteral("Empty state"), {emptyState()});
    // Two boxes, one with a title and one without, to compare both layouts.
    section->addRow(QStringLiteral("Info boxes"),
                    {kit::makeTavroloTextInfoBox(QStringLiteral("Heads up"),
                                                 QStringLiteral("Sync runs every 15 minutes.")),
                     kit::makeTavroloTextInfoBox(QString(), QStringLiteral("No title here."))});
    return section;
}

} // namespace tavrolo::gallery
