/*
 * Builds the licences page and the list of licence entries it shows. LicensesPage places an
 * introduction and a LicenseRegistryWidget in one scroll area, and that widget calls its loader
 * once while it is constructed and makes a LicenseItem for each entry. The page keeps its own copy
 * of the loader, so the list and the exported file draw on the same source. Export runs as a
 * coroutine that may outlast the page, so the page is held by a QPointer across the wait.
 */
#include "screens/licenses/ui/licenses_page.h"

#include "features/licenses/license_export.h"
#include "l10n/l10n.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/window_metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::licenses {
namespace {

// Plain text is forced because QLabel otherwise guesses the format, and a licence text holding
// something like <name> could be taken for markup and lose words. Wrapping lets long paragraphs
// follow the width. The object name is what a style sheet or a lookup finds the label by.
QLabel *textLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

/// One entry: a header that toggles the licence text below it.
class LicenseItem final : public QWidget
{
public:
    // The body is a sibling of the header, not its child, so a mouse release while selecting
    // licence text does not reach the header's filter and fold the item. The title and the chevron
    // are inside the header; plain labels let the mouse events pass up to it, so a click on them
    // toggles as well.
    LicenseItem(const LicenseEntry &entry, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("licenseItem"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_header = new QWidget(this);
        m_header->setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(m_header);
        row->setContentsMargins(12, 10, 12, 10);
        auto *title = textLabel(licenseTitle(entry), QStringLiteral("licenseTitle"), m_header);
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        row->addWidget(title, 1);
        m_chevron = textLabel(QStringLiteral("+"), QStringLiteral("licenseChevron"), m_header);
        row->addWidget(m_chevron);
        column->addWidget(m_header);
        m_body = textLabel(licenseText(entry), QStringLiteral("licenseText"), this);
        m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_body->setContentsMargins(12, 0, 12, 12);
        m_body->hide();
        column->addWidget(m_body);
        // Filtering the header's events spares a widget subclass just for clicks; eventFilter()
        // below does the toggling.
        m_header->installEventFilter(this);
    }

protected:
    // Acts on the release of whichever mouse button and returns true, which ends that event here.
    // Everything else goes on to QWidget. The visibility and the sign are both derived from
    // m_expanded, so they cannot drift apart.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
            m_expanded = !m_expanded;
            m_body->setVisible(m_expanded);
            m_chevron->setText(m_expanded ? QString(QChar(0x2212)) : QStringLiteral("+"));
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *m_header;
    QLabel *m_chevron;
    QLabel *m_body;
    bool m_expanded = false;
};

// The task moves into this coroutine's parameter and so stays in its frame until it has finished,
// while the caller drops the returned task. A button's callback can start asynchronous work this
// way without waiting for it.
QCoro::Task<void> runDetached(QCoro::Task<void> task)
{
    co_await std::move(task);
}

} // namespace

// Ends in one of three states: an error label, an empty label or the items. Both labels return
// early, so an item is made only from a non-empty list that loaded.
LicenseRegistryWidget::LicenseRegistryWidget(LicenseLoader loader, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("licenseRegistry"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The registry is a resource of the binary: it is read at once, so no spinner is needed.
    std::vector<LicenseEntry> entries;
    // An empty std::function tests false, which selects the built-in registry. Exceptions derived
    // from std::exception become the error label; other types leave the constructor.
    try {
        entries = loader ? loader() : loadLicenseRegistry();
    } catch (const std::exception &) {
        auto *failed =
            textLabel(l10n::L10n::pick(u"Could not load licenses.", u"Lisenssejä ei voitu ladata."),
                      QStringLiteral("licensesError"),
                      this);
        failed->setAlignment(Qt::AlignCenter);
        column->addWidget(failed);
        return;
    }
    if (entries.empty()) {
        auto *empty =
            textLabel(l10n::L10n::pick(u"No licenses available.", u"Lisenssejä ei ole saatavilla."),
                      QStringLiteral("licensesEmpty"),
                      this);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        return;
    }
    for (const LicenseEntry &entry : entries)
        column->addWidget(new LicenseItem(entry, this));
}

// The loader is copied into the registry widget and kept for the export. The size class is asked
// once here, so the title bar is either built now or absent for this page's lifetime.
LicensesPage::LicensesPage(LicenseLoader loader,
                           std::shared_ptr<platform::FilePicker> picker,
                           QWidget *parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
    , m_picker(std::move(picker))
{
    setObjectName(QStringLiteral("licensesPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!kit::WindowMetrics::of(this)->isMobileSize()) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("licensesTitleBar"));
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(16, 8, 12, 8);
        auto *title = textLabel(QStringLiteral("Licenses"), QStringLiteral("licensesTitle"), bar);
        QFont font = title->font();
        font.setPixelSize(18);
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        row->addWidget(title, 1);
        QPointer<LicensesPage> self(this);
        auto *exportButton =
            new kit::TavroloIconButton(kit::icons::download,
                                       kit::IconButtonFrame::Borderless,
                                       {.onPressed =
                                            [self] {
                                                if (self)
                                                    runDetached(self->exportLicensesToFile());
                                            },
                                        .tooltip = QStringLiteral("Export licenses")},
                                       bar);
        exportButton->setObjectName(QStringLiteral("licensesExport"));
        row->addWidget(exportButton);
        column->addWidget(bar);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(12);
    inner->addWidget(textLabel(l10n::L10n::pick(u"Tavrolo uses the following open-source "
                                                u"libraries.",
                                                u"Tavrolo käyttää seuraavia avoimen lähdekoodin "
                                                u"kirjastoja."),
                               QStringLiteral("licensesIntro"),
                               content));
    inner->addWidget(new LicenseRegistryWidget(m_loader, content));
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // out.
    inner->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// The namespace in front of the call selects the free function; inside the class the bare name
// would find this member. After the wait the page may be gone, so self is tested before it serves
// as the snackbar's parent. Outcomes other than Failed show nothing here.
QCoro::Task<void> LicensesPage::exportLicensesToFile()
{
    QPointer<LicensesPage> self(this);
    const LicenseExportResult result = co_await licenses::exportLicensesToFile(m_picker, m_loader);
    // A failed export would otherwise look like a saved one.
    if (self && result.outcome == LicenseExportResult::Outcome::Failed)
        kit::showTavroloErrorSnackbar(self,
                                      QStringLiteral("Could not export licenses: ") + result.error);
}

} // namespace tavrolo::licenses
