/*
 * Shows Markdown text as a wrapping flow of widgets, one for each segment that has something to
 * show. New text is split into segments, and the views of the unchanged leading ones are kept, so
 * text growing at its end doesn't rebuild what stands before. m_shown holds each segment with its
 * view, null when there is nothing to show, and the layout holds the views that exist in the same
 * order.
 */
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"

#include "ui_kit/content_widgets/markdown_flow.h"
#include "ui_kit/content_widgets/markdown_views.h"

#include <QLayout>
#include <QTextDocument>

#include <algorithm>

namespace tavrolo::content_widgets {

/// The wrap of the segment views; the placement itself is layoutFlow.
class TavroloMarkdownBody::FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent)
        : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
    }

    ~FlowLayout() override
    {
        // The layout owns its items but not their widgets: deleting an item leaves the view to the
        // body, its parent.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }

    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }

    // value gives null for an index out of range, which is how QLayout's callers find the end.
    [[nodiscard]] QLayoutItem *itemAt(int index) const override { return m_items.value(index); }

    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override
    {
        return static_cast<int>(std::ceil(flowHeight(place(width))));
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        int width = 0;
        for (const QLayoutItem *item : m_items)
            width = std::max(width, item->sizeHint().width());
        return {width, heightForWidth(std::max(width, 1))};
    }

    // Lets the body be squeezed below its widest segment; place then narrows the items to the
    // width there is.
    [[nodiscard]] QSize minimumSize() const override { return {0, 0}; }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const QList<QRectF> placed = place(rect.width());
        // The rectangles count from the flow's own origin, so they are moved to the layout's
        // corner, then grown outwards to whole pixels so no fraction is cut off.
        for (qsizetype index = 0; index < m_items.size(); ++index)
            m_items[index]->setGeometry(placed[index].translated(rect.topLeft()).toAlignedRect());
    }

private:
    [[nodiscard]] QList<QRectF> place(int width) const
    {
        QList<FlowItemSize> sizes;
        sizes.reserve(m_items.size());
        for (const QLayoutItem *item : m_items) {
            const bool fills =
                item->widget()
                && item->widget()->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
            // At width 300 an expanding view gets 300, one that hints 80 gets 80 and one that
            // hints 420 is held to 300. The height is then asked for at that final width, since
            // narrower text wraps into more lines.
            const int itemWidth = fills ? width : std::min(width, item->sizeHint().width());
            const int itemHeight = item->hasHeightForWidth() ? item->heightForWidth(itemWidth)
                                                             : item->sizeHint().height();
            sizes.append({static_cast<double>(itemWidth), static_cast<double>(itemHeight)});
        }
        return layoutFlow(sizes, width);
    }

    QList<QLayoutItem *> m_items;
};

TavroloMarkdownBody::TavroloMarkdownBody(const QString &text,
                                         const TavroloMarkdownStyleSheet &sheet,
                                         Options options,
                                         QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
    , m_options(std::move(options))
    , m_flow(new FlowLayout(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
}

TavroloMarkdownBody::~TavroloMarkdownBody() = default;

void TavroloMarkdownBody::setText(const QString &text)
{
    m_text = text;
    const MarkdownSegments segments = segmentsOf(text);
    qsizetype same = 0;
    // Only a common beginning counts: going from A, B, C to A, B, D, E gives 2, so C's view goes
    // and D and E are built, while a segment inserted in front of differing ones rebuilds them
    // all.
    while (same < static_cast<qsizetype>(m_shown.size()) && same < segments.size()
           && m_shown[same].segment == segments[same])
        ++same;
    rebuildFrom(same, segments);
}

void TavroloMarkdownBody::setStyleSheet(const TavroloMarkdownStyleSheet &sheet)
{
    m_sheet = sheet;
    // The style is built into the views, so none can be kept.
    rebuildFrom(0, segmentsOf(m_text));
}

QList<QWidget *> TavroloMarkdownBody::segmentViews() const
{
    QList<QWidget *> views;
    for (const Shown &shown : m_shown)
        views.append(shown.view);
    return views;
}

void TavroloMarkdownBody::rebuildFrom(qsizetype first, const MarkdownSegments &segments)
{
    m_kept = first;
    // Deleting a view also takes its item out of the layout, and deleting a null view does
    // nothing.
    for (auto shown = m_shown.begin() + first; shown != m_shown.end(); ++shown)
        delete shown->view;
    m_shown.erase(m_shown.begin() + first, m_shown.end());
    for (qsizetype index = first; index < segments.size(); ++index) {
        QWidget *view = build(segments[index]);
        // Recorded even without a view, so that positions in m_shown keep matching those in the
        // segments when the next text is compared.
        m_shown.push_back({segments[index], view});
        if (view) {
            m_flow->addWidget(view);
            view->show();
        }
    }
    m_flow->invalidate();
    updateGeometry();
}

MarkdownSegments TavroloMarkdownBody::segmentsOf(const QString &text) const
{
    const MarkdownSegments segments = splitIntoSegments(text);
    // Without a codeElement callback the fences aren't split off and stay in the segments as they
    // were.
    return m_options.codeElement ? splitCodeFences(segments) : segments;
}

QWidget *TavroloMarkdownBody::build(const MarkdownSegment &segment)
{
    switch (segment.kind) {
    case SegmentKind::Markdown:
        if (segment.text.trimmed().isEmpty())
            return nullptr;
        return new MarkdownDocumentView(
            makeMarkdownDocument(segment.text, m_sheet, m_options.keepLineBreaks),
            m_options.onLink,
            this);
    case SegmentKind::Table: {
        TavroloMarkdownStyleSheet intrinsic = m_sheet;
        intrinsic.tableColumnWidth = MarkdownTableColumnWidth::Intrinsic;
        auto *table = new MarkdownDocumentView(makeMarkdownDocument(segment.text, intrinsic, false),
                                               m_options.onLink);
        return new MarkdownTableView(table, this);
    }
    case SegmentKind::InlineMath:
        return new TexView(segment.text, MathStyle::Text, m_sheet.paragraph, this);
    case SegmentKind::BlockMath:
        return new TexView(segment.text, MathStyle::Display, m_sheet.paragraph, this);
    case SegmentKind::Code:
        // The callback may return null, and the segment then shows nothing; a view it does return
        // becomes the body's child and is deleted by rebuildFrom.
        if (QWidget *view = m_options.codeElement ? m_options.codeElement(segment.text) : nullptr) {
            view->setParent(this);
            return view;
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace tavrolo::content_widgets
