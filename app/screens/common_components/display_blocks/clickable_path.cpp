/*
 * Draws a title above an underlined folder path and turns mouse releases on it into actions. A
 * left release runs openLocation, which lets openFolderLocation make the folder if needed and hand
 * its file URL to the launcher. A right release builds a two-entry menu whose actions call
 * copyPath or openLocation later. The free function logs a failure and returns false, and the
 * widget turns that into a snackbar. sizeHint and paintEvent repeat the same fonts, padding and
 * gap of 4, so a change in one has to be made in the other.
 */
#include "screens/common_components/display_blocks/clickable_path.h"

#include "logging/log_manager.h"
#include "platform/clipboard.h"
#include "platform/url_launcher.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace tavrolo::display_blocks {
namespace {

constexpr kit::Icon folderIcon{0xE247};
constexpr kit::Icon openExternalIcon{0xE0B9};
constexpr kit::Icon copyIcon{0xE09E};
constexpr int pathPadding = 8;
// Side of the square, with its top left corner at the pointer, that the context menu is placed
// against.
constexpr int pathMenuArea = 40;

// sizeHint and paintEvent both take the font from here, so the height reserved for the path fits
// the text drawn.
QFont pathFont(PathStyle style)
{
    QFont font = style == PathStyle::Card ? kit::monoFont(12) : kit::interFont(12, 500);
    font.setUnderline(true);
    return font;
}

} // namespace

bool openFolderLocation(const QString &path)
{
    // A relative path is resolved against the process's current directory, since the file URL
    // below needs an absolute one.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // This also holds for a plain file, so such a path skips the creation and is turned away by
    // the isDir test below.
    if (!QFileInfo::exists(absolute)) {
        logging::getLogger().info(QStringLiteral("Creating directory: ") + path);
        if (!QDir().mkpath(absolute)) {
            logging::getLogger().error(
                QStringLiteral("Error opening file location: the folder could not be created"));
            return false;
        }
    }
    // The folder is looked at afresh after mkpath, and the launcher is asked only when it really
    // is a directory.
    if (!QFileInfo(absolute).isDir()
        || !platform::urlLauncher()->launch(QUrl::fromLocalFile(absolute))) {
        logging::getLogger().error(
            QStringLiteral("Error opening file location: the folder could not be opened"));
        return false;
    }
    return true;
}

TavroloClickablePath::TavroloClickablePath(QString title,
                                           QString path,
                                           PathStyle style,
                                           QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_path(std::move(path))
    , m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Click to open in file explorer"));
    // The fixed vertical policy keeps the height at sizeHint, while the width may grow past the
    // hinted 280.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TavroloClickablePath::openLocation()
{
    if (!openFolderLocation(m_path))
        kit::showTavroloErrorSnackbar(this, QStringLiteral("Could not open file location"));
}

void TavroloClickablePath::copyPath()
{
    platform::clipboard()->setText(m_path);
    kit::showTavroloSuccessSnackbar(this, QStringLiteral("Path copied to clipboard"));
}

// Reserves two path lines whatever the path's length, so the height depends on the style and fonts
// alone. With a title height of 15 and a line spacing of 16, Simple gives 15 + 4 + 32 = 51 and
// Card adds 16 of padding for 67.
QSize TavroloClickablePath::sizeHint() const
{
    const int titleHeight = QFontMetrics(kit::interFont(12, 500)).height();
    const int pathHeight = QFontMetrics(pathFont(m_style)).lineSpacing() * 2;
    const int padding = m_style == PathStyle::Card ? 2 * pathPadding : 0;
    return {280, titleHeight + 4 + pathHeight + padding};
}

void TavroloClickablePath::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(rect());
    if (m_style == PathStyle::Card) {
        painter.setPen(QPen(kit::withOpacity(scheme.outline, 0.3), 1));
        painter.setBrush(kit::withOpacity(scheme.surfaceContainerHighest, 0.5));
        // The half-pixel inset centres the 1 wide outline on the edge pixels, so it is neither
        // blurred nor cut off.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Shrunk only after the frame is drawn; everything below is laid out inside the padding.
        box.adjust(pathPadding, pathPadding, -pathPadding, -pathPadding);
    }
    const QFont titleFont = kit::interFont(12, 500);
    const int titleHeight = QFontMetrics(titleFont).height();
    QRectF titleRow(box.left(), box.top(), box.width(), titleHeight);
    if (m_style == PathStyle::Card) {
        kit::paintIcon(painter,
                       folderIcon,
                       QRectF(titleRow.topLeft(), QSizeF(14, titleHeight)),
                       14,
                       scheme.primary);
        kit::paintIcon(painter,
                       openExternalIcon,
                       QRectF(titleRow.right() - 12, titleRow.top(), 12, titleHeight),
                       12,
                       kit::withOpacity(scheme.primary, 0.7));
        // Makes room for the icons, 14 + 6 on the left and 12 + 4 on the right, so it has to
        // follow their painting, which uses the full row.
        titleRow.adjust(20, 0, -16, 0);
        painter.setPen(scheme.primary);
    } else {
        painter.setPen(scheme.onSurface);
    }
    painter.setFont(titleFont);
    painter.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter, m_title);

    const QFont font = pathFont(m_style);
    painter.setFont(font);
    painter.setPen(m_style == PathStyle::Card ? scheme.primary : QColor(0x21, 0x96, 0xF3));
    // Starts from the box's left edge, not the narrowed title row's, so the path lines up with the
    // folder icon.
    const QRectF pathBox(
        box.left(), titleRow.bottom() + 4, box.width(), box.bottom() - titleRow.bottom() - 4);
    const QFontMetricsF metrics(font);
    // The text is elided as one line and wrapped afterwards, so it may be as long as two lines
    // less 8 for the space lost at the break. A Card 280 wide has a box of 264 and allows 520.
    const QString shown = metrics.elidedText(m_path, Qt::ElideRight, pathBox.width() * 2 - 8);
    painter.drawText(pathBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, shown);
}

void TavroloClickablePath::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off cancels the action.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        openLocation();
    else if (event->button() == Qt::RightButton)
        showMenu(event->position().toPoint());
}

void TavroloClickablePath::showMenu(QPoint position)
{
    auto *host = kit::OverlayHost::of(this);
    if (!host)
        return;
    // The menu is placed in the host's coordinates; mapTo needs the host to be an ancestor of this
    // widget.
    const QPoint inHost = mapTo(host, position);
    // The actions run after this method has returned, when the widget may have been deleted; the
    // guarded pointer is then null and they do nothing.
    const QPointer<TavroloClickablePath> self(this);
    std::vector<kit::TavroloMenuItem> items{
        {.icon = copyIcon,
         .label = QStringLiteral("Copy to clipboard"),
         .action =
             [self] {
                 if (self)
                     self->copyPath();
             }},
        {.icon = folderIcon,
         .label = QStringLiteral("Open in file explorer"),
         .action =
             [self] {
                 if (self)
                     self->openLocation();
             }},
    };
    const QRectF area(inHost, QSizeF(pathMenuArea, pathMenuArea));
    runtime::fireAndForget(kit::showTavroloContextMenu(
        this,
        std::move(items),
        {.position = kit::leftAlignedMenuPosition(area, QSizeF(host->size()))}));
}

} // namespace tavrolo::display_blocks
