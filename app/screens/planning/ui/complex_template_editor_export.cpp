/*
 * Builds the editor's export card, keeps its path current and opens the export folder on a click.
 * The build step creates a loading label and the card side by side; the refresh step then hides
 * the whole section or shows one of the two, depending on the export setting and on whether the
 * application directory is known. The path shown comes from the live text of the name field. A
 * click works the folder out again from the planning state instead of reading the painted path, so
 * the label is display only.
 */
#include "features/planning/state/planning_state.h"
#include "logging/log_manager.h"
#include "platform/url_launcher.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/overlay/surface_card.h"

#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

// The editor's export section: where the template's FIT file goes, a click opening the folder.
namespace tavrolo::planning_ui {

namespace {

using planning::internal::iconLabel;
using planning::internal::textLabel;

constexpr kit::Icon fileIcon{0xE32A};
constexpr kit::Icon folderIcon{0xE0D7};

/// A path in at most two lines, broken anywhere and cut with an ellipsis at the end.
class TwoLinePath final : public QWidget
{
public:
    explicit TwoLinePath(QWidget *parent)
        : QWidget(parent)
    {
        // The fixed vertical policy makes a layout take sizeHint() as it is, so the card keeps the
        // same height for a short path and a long one.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The tooltip carries the whole path because the painted text may end in an ellipsis. A
    // repaint is enough here: the size hint doesn't depend on the text.
    void setPath(const QString &path)
    {
        m_path = path;
        setToolTip(path);
        update();
    }

    [[nodiscard]] const QString &path() const { return m_path; }

    // The height follows the widget's current font, so setting another font changes it; the width
    // is only a preference, as the horizontal policy lets the widget grow.
    [[nodiscard]] QSize sizeHint() const override { return {120, fontMetrics().lineSpacing() * 2}; }

protected:
    // QTextLayout is used only to find how many characters fit on the first line; everything after
    // them is drawn as one elided line. If 30 characters of a 70 character path fit, the first 30
    // are drawn on top and the other 40 are cut to the width below.
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics = fontMetrics();
        QTextLayout layout(m_path, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (!first.isValid()) {
            layout.endLayout();
            return;
        }
        // Setting the width is what breaks the line, so textLength() must be read after this call.
        first.setLineWidth(width());
        layout.endLayout();
        const int firstLength = first.textLength();
        // drawText() with a point takes the baseline, not the top edge, hence the ascent in the y
        // position; the second line sits one line spacing lower.
        painter.drawText(QPoint(0, metrics.ascent()), m_path.left(firstLength));
        const QString rest = m_path.mid(firstLength);
        if (!rest.isEmpty())
            painter.drawText(QPoint(0, metrics.lineSpacing() + metrics.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, width()));
    }

private:
    QString m_path;
};

/// The export card: a click opens the folder.
class ClickableCard final : public QFrame
{
public:
    ClickableCard(std::function<void()> onClick, QWidget *parent)
        : QFrame(parent)
        , m_onClick(std::move(onClick))
    {
        setFrameShape(QFrame::StyledPanel);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the rect() test lets a user cancel by dragging off the card. Clicks on the path arrive here
    // too, since TwoLinePath leaves mouse events to its parent. The callback must not delete the
    // card: the base handler still runs on it afterwards.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_onClick)
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Creates the widgets without deciding which of them shows; refreshExportSection() has to run
// afterwards to set the visibility and the path.
QWidget *ComplexTemplateEditor::buildExportSection(QWidget *parent)
{
    m_exportSection = new QWidget(parent);
    m_exportSection->setObjectName(QStringLiteral("templateExportSection"));
    auto *column = new QVBoxLayout(m_exportSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(textLabel(planning::internal::pick(u"Template export", u"Mallin vienti"),
                                13,
                                false,
                                m_exportSection));
    m_exportLoading = textLabel(
        planning::internal::pick(u"Loading app directory...", u"Ladataan sovelluskansiota..."),
        12,
        false,
        m_exportSection);
    column->addWidget(m_exportLoading);
    auto *exportCard = new ClickableCard([this] { openExportFolder(); }, m_exportSection);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.25F);
    kit::outlineFrame(exportCard, QStringLiteral("templateExportCard"), edge);
    m_exportCard = exportCard;
    m_exportCard->setToolTip(
        planning::internal::pick(u"Click to open export folder in file explorer",
                                 u"Klikkaa avataksesi vientikansion tiedostonhallinnassa"));
    auto *card = new QVBoxLayout(m_exportCard);
    card->setContentsMargins(12, 10, 12, 10);
    card->setSpacing(6);
    auto *heading = new QHBoxLayout;
    const QColor ink = palette().color(QPalette::WindowText);
    heading->addWidget(iconLabel(fileIcon, 16, ink, m_exportCard));
    heading->addWidget(textLabel(planning::internal::pick(u"FIT export path", u"FIT-vientipolku"),
                                 13,
                                 true,
                                 m_exportCard),
                       1);
    heading->addWidget(iconLabel(folderIcon, 16, ink, m_exportCard));
    card->addLayout(heading);
    // Kept in a plain QWidget pointer because TwoLinePath is local to this source;
    // refreshExportSection() casts it back.
    m_exportPath = new TwoLinePath(m_exportCard);
    m_exportPath->setObjectName(QStringLiteral("templateExportPath"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setUnderline(true);
    mono.setPixelSize(12);
    // The size hint reads the font metrics, so from here on the widget reserves two lines of this
    // 12 px font.
    m_exportPath->setFont(mono);
    card->addWidget(m_exportPath);
    column->addWidget(m_exportCard);
    return m_exportSection;
}

void ComplexTemplateEditor::refreshExportSection()
{
    // A refresh requested before both the section and the name field exist does nothing, so the
    // order in which the panes are built doesn't matter here.
    if (!m_exportSection || !m_nameField)
        return;
    const bool shown = m_planning.settings().garminExportEnabled;
    m_exportSection->setVisible(shown);
    if (!shown)
        return;
    const QString folder = m_planning.appDirectory();
    // An empty directory means it is not known yet: the label shows and the card hides. With a
    // directory it is the other way round, so the two are never set visible together.
    m_exportLoading->setVisible(folder.isEmpty());
    m_exportCard->setVisible(!folder.isEmpty());
    if (folder.isEmpty())
        return;
    const QString path = templateExportPath(planning::PlanningSettings::getGarminExportPath(folder),
                                            m_nameField->text());
    // The cast relies on buildExportSection() having stored a TwoLinePath here.
    static_cast<TwoLinePath *>(m_exportPath)->setPath(path);
}

void ComplexTemplateEditor::openExportFolder()
{
    const QString folder = m_planning.appDirectory();
    if (folder.isEmpty())
        return;
    const QString exportFolder = planning::PlanningSettings::getGarminExportPath(folder);
    bool opened = false;
    QString failure;
    try {
        // The folder may not exist before the first export.
        QDir().mkpath(exportFolder);
        opened = platform::urlLauncher()->launch(QUrl::fromLocalFile(exportFolder));
        // A plain refusal gets its own text, so that it reaches the same log entry and notice as
        // an exception does.
        if (!opened)
            failure = QStringLiteral("The file manager did not open ") + exportFolder;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (opened)
        return;
    // The cause goes to the log only; the user sees a general message.
    logging::getLogger().error(QStringLiteral("Error opening file location"), failure);
    planning::internal::showNotice(
        this,
        kit::SnackbarType::Error,
        planning::internal::pick(u"Error", u"Virhe"),
        planning::internal::pick(u"Could not open file location",
                                 u"Tiedostosijainnin avaaminen epäonnistui"));
}

} // namespace tavrolo::planning_ui
