/*
 * Draws the picker's attachments as tickable rows and reports what the user does, while the owner
 * keeps the selection. A tap or tick goes out through onSelectionChanged, and the row changes its
 * state when the owner answers with setOptions(). That call either updates the ticks of the rows
 * in place or, when the items differ, replaces the whole body through rebuild(). The row pointers,
 * m_scroll and m_rowIds describe the current body and are reset together by clearBody().
 */
#include "screens/agent_chat/ui/agent_attachment_list.h"

#include "screens/agent_chat/ui/attachment_row_texts.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

// Passed to the surface as a function of the theme rather than as a finished colour.
QColor tickedFill(const kit::ThemeTokens &theme)
{
    const auto &scheme = theme.app.scheme;
    return kit::withOpacityScaled(
        scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary, 0.3);
}

} // namespace

AgentAttachmentListItem::AgentAttachmentListItem(Options options, QWidget *parent)
    : QWidget(parent)
    , m_id(options.attachment.id())
    , m_selected(options.isSelected)
    , m_onChanged(std::move(options.onChanged))
{
    setObjectName(QStringLiteral("attachment-row"));
    setAccessibleName(options.title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 2, 10, 2);
    m_surface = new TapSurface({.onTap = [this] { tap(); }}, this);
    outer->addWidget(m_surface);
    auto *row = new QHBoxLayout(m_surface);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);

    // The box reports its own new value, while a tap elsewhere on the row goes through tap(),
    // which reports the opposite of m_selected. Both end in the same callback, which may be empty.
    m_box = new kit::TavroloDataTickCheckbox(
        m_selected, [this](bool value) { m_onChanged ? m_onChanged(value) : void(); }, m_surface);
    m_box->setFixedSize(18, 18);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    row->addSpacing(8);

    auto *glyph = new kit::IconGlyph(attachmentKindIcon(options.attachment.type()),
                                     currentTheme().app.scheme.primary,
                                     14,
                                     m_surface);
    glyph->setFixedSize(16, 16);
    // The glyph is the connection's context object, so the captured pointer is not used once the
    // glyph has been destroyed.
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, glyph, [glyph] {
            glyph->setColor(currentTheme().app.scheme.primary);
        });
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new PlainTextLine(
        options.title,
        [](const kit::ThemeTokens &theme) {
            return theme.app.text.bodyMedium.withSize(13).withWeight(500);
        },
        [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; },
        m_surface);
    title->setObjectName(QStringLiteral("attachment-row-title"));
    texts->addWidget(title);

    // No value and an empty vector count alike as having no tags, and a row with neither tags nor
    // details gets no detail line at all.
    const bool hasTags = options.tagWidgets && !options.tagWidgets->empty();
    if (!options.secondaryWidgets.empty() || hasTags) {
        auto *details = new kit::WrapRow(4, 2, m_surface);
        details->setObjectName(QStringLiteral("attachment-row-details"));
        for (QWidget *detail : options.secondaryWidgets)
            details->addWidget(detail);
        if (hasTags) {
            // The dot only separates the two groups. Two details and one tag give detail, detail,
            // dot, tag; a row with tags alone starts with its first tag.
            if (!options.secondaryWidgets.empty()) {
                details->addWidget(new PlainTextLine(
                    QStringLiteral(" • "),
                    [](const kit::ThemeTokens &theme) {
                        return theme.app.text.bodySmall.withSize(11);
                    },
                    [](const kit::ThemeTokens &theme) {
                        return attachmentDetailGrey(theme.brightness() == kit::Brightness::Dark);
                    }));
            }
            for (QWidget *chip : *options.tagWidgets)
                details->addWidget(chip);
        }
        texts->addWidget(details);
    }
    row->addLayout(texts, 1);
    // Gives the surface its first fill, so it has to come after both m_box and m_surface exist.
    setSelected(m_selected);
}

// Takes the state from the owner and does not itself call m_onChanged. An unticked row gets an
// empty ThemeColor in place of the tinted fill.
void AgentAttachmentListItem::setSelected(bool selected)
{
    m_selected = selected;
    m_box->setValue(selected);
    m_surface->setFill(selected ? ThemeColor(tickedFill) : ThemeColor());
}

void AgentAttachmentListItem::tap()
{
    // m_selected is left as it is: the row only asks, and an owner that does not follow up with
    // setSelected() leaves it unchanged.
    if (m_onChanged)
        m_onChanged(!m_selected);
}

AgentAttachmentList::AgentAttachmentList(AgentAttachmentListOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("attachment-list"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
}

bool AgentAttachmentList::sameItems(const std::vector<AgentAttachment> &items) const
{
    // Without m_scroll the body shows the spinner, the empty state or nothing, so there are no
    // rows to keep. The ids are compared in order, so the same items sorted differently count as
    // different.
    if (!m_scroll || items.size() != m_rowIds.size())
        return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].id() != m_rowIds[i])
            return false;
    }
    return true;
}

void AgentAttachmentList::setOptions(AgentAttachmentListOptions options)
{
    // Worked out before the move below empties options. Equal ids are not enough: an item that
    // kept its id but changed otherwise needs a new row, since titles and details are fixed when a
    // row is made. An empty list is rebuilt each time, because spinner and empty state depend on
    // other options.
    const bool keepRows =
        !options.items.empty() && sameItems(options.items) && m_options.items == options.items;
    m_options = std::move(options);
    if (!keepRows) {
        rebuild();
        return;
    }
    // This reaches only the rows made so far. Rows still to come read selectedIds from m_options
    // in makeRow(), so they start with the right tick.
    for (AgentAttachmentListItem *row : rows())
        row->setSelected(m_options.selectedIds.contains(row->attachmentId()));
    // enablePaging is tested here too, since the picker turns paging off while there is a search
    // text, and that can happen without the items changing.
    if (m_loadMore)
        m_loadMore->setVisible(m_options.enablePaging && m_options.hasMore && !m_options.isLoading);
}

QWidget *AgentAttachmentList::makeRow(const AgentAttachment &item)
{
    const QString id = item.id();
    // The callback holds the id by value and looks up onSelectionChanged when it is called, so a
    // kept row uses the handler of the latest options.
    AgentAttachmentListItem::Options row{
        .attachment = item,
        .isSelected = m_options.selectedIds.contains(id),
        .onChanged =
            [this, id](bool selected) {
                if (m_options.onSelectionChanged)
                    m_options.onSelectionChanged(id, selected);
            },
        .title =
            m_options.getDisplayTitle ? m_options.getDisplayTitle(item) : item.getDisplayName(),
    };
    if (m_options.buildSecondaryWidgets)
        row.secondaryWidgets = m_options.buildSecondaryWidgets(item);
    if (m_options.buildTagWidgets)
        row.tagWidgets = m_options.buildTagWidgets(item);
    return new AgentAttachmentListItem(std::move(row));
}

std::vector<AgentAttachmentListItem *> AgentAttachmentList::rows() const
{
    std::vector<AgentAttachmentListItem *> found;
    if (!m_rowsLayout)
        return found;
    // The layout also holds a stretch, whose widget() is null; the cast turns that into null and
    // it is skipped.
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (auto *row = qobject_cast<AgentAttachmentListItem *>(m_rowsLayout->itemAt(i)->widget()))
            found.push_back(row);
    }
    return found;
}

void AgentAttachmentList::clearBody()
{
    // A rebuild can start from a row or the Load More button inside this body, so the body is
    // handed to discardLater() instead of being deleted on the spot. The pointers below lead into
    // the body and are cleared with it.
    if (m_body) {
        m_layout->removeWidget(m_body);
        discardLater(m_body);
    }
    m_body = nullptr;
    m_scroll = nullptr;
    m_rowsLayout = nullptr;
    m_loadMore = nullptr;
    m_rowIds.clear();
}

void AgentAttachmentList::rebuild()
{
    // The old scroll value and row count have to be read before clearBody() resets them. Going
    // from 20 items to 40 counts as appended and makes the first 20 rows at once; going from 40 to
    // 20 does not, and the new list starts at the top.
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    // A further page keeps the rows in view where they were.
    const bool appended = m_scroll && m_options.items.size() > m_rowIds.size();
    const std::size_t shownBefore = m_rowIds.size();
    clearBody();
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_layout->addWidget(m_body);

    if (m_options.items.empty()) {
        // The spinner is for the first load only. While a further page loads, items is not empty
        // and the rows stay in view.
        if (m_options.isLoading) {
            auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
            spinner->setObjectName(QStringLiteral("attachment-list-spinner"));
            column->addStretch(1);
            column->addWidget(spinner, 0, Qt::AlignCenter);
            column->addStretch(1);
        } else if (m_options.emptyState) {
            column->addWidget(m_options.emptyState(), 1);
        }
        return;
    }

    auto *content = new QWidget;
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 8, 0, 8);
    m_rowsLayout->setSpacing(0);
    // Takes the height that a short list leaves over, so its rows are not spread apart.
    m_rowsLayout->addStretch(1);
    std::vector<BatchedRows::RowMaker> makers;
    for (std::size_t index = 0; index < m_options.items.size(); ++index) {
        // The ids are recorded for the full list at once, including rows that are made later, so
        // sameItems() gives the right answer while batches are still pending.
        m_rowIds.push_back(m_options.items[index].id());
        // The maker keeps an index and reads m_options when it runs. That holds because
        // setOptions() keeps this body only when the new items equal the old ones.
        makers.push_back([this, index] { return makeRow(m_options.items[index]); });
    }
    // A further page makes the rows already seen at once, so the scroll position holds.
    new BatchedRows(m_rowsLayout, std::move(makers), content, appended ? shownBefore : 0);
    m_scroll = makeClearScroll(content);
    column->addWidget(m_scroll, 1);
    if (appended) {
        // Once the longer content is laid out, or the bar would clamp the value to the old end.
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // With the bar as context object the call is dropped if another rebuild has destroyed the
        // bar by then.
        QTimer::singleShot(0, bar, [bar, scrolled] { bar->setValue(scrolled); });
    }

    // The button is made whenever paging is on and merely hidden during a load, so setOptions()
    // can show it again without a rebuild.
    if (m_options.enablePaging) {
        m_loadMore = new kit::TavroloTextButton(QStringLiteral("Load More"),
                                                {.onPressed =
                                                     [this] {
                                                         if (m_options.onLoadMore)
                                                             m_options.onLoadMore();
                                                     },
                                                 .padding = QMarginsF(8, 8, 8, 8)},
                                                m_body);
        m_loadMore->setObjectName(QStringLiteral("attachment-load-more"));
        column->addWidget(m_loadMore, 0, Qt::AlignHCenter);
        m_loadMore->setVisible(m_options.hasMore && !m_options.isLoading);
    }
}

} // namespace tavrolo::agent_chat
