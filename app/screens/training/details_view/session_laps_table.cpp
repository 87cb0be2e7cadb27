/*
 * Lays the laps of a session out as a table whose columns the user can add and remove. Data is
 * worked out once per widget: the laps in one flat list, the rows that point into it, and the
 * column definitions; after that only m_visible changes. addColumn and removeColumn edit m_visible
 * and call rebuild(), which discards the controls and the table together and makes them anew from
 * Data. The dropdown and the chips reach those two methods through queued calls, since the rebuild
 * destroys the very widget that sent the request.
 */
#include "screens/training/details_view/session_laps_table.h"

#include "common/display_words.h"
#include "features/training/model/training_session.h"
#include "l10n/l10n.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/training/details_view/lap_table_columns.h"
#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_leg_laps.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

constexpr int maximumTableHeight = 400;
constexpr int indexColumnWidth = 40;
constexpr int rowHeight = 28;
// What the header's style keeps on either side of a section's text.
constexpr int headerTextMargin = 8;

// The header grows with its wrapped lines as the columns narrow, so none is cut.
void fitHeaderHeight(QTableWidget *table)
{
    QHeaderView *header = table->horizontalHeader();
    QStringList texts;
    std::vector<int> widths;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *item = table->horizontalHeaderItem(c);
        // A column without a header item still adds an empty text, so that texts and widths stay
        // matched by position.
        texts << (item ? item->text() : QString());
        // The width left for text in the section: the 40 px index column has 32 for its header.
        widths.push_back(header->sectionSize(c) - headerTextMargin);
    }
    header->setFixedHeight(lapHeaderHeight(texts, widths, header->fontMetrics()));
}

// One table row: a lap, or the heading of the leg whose laps follow.
struct LapRow
{
    // Index into Data::laps, or -1 for a heading row, which alone fills legHeading.
    int lap = -1;
    QString legHeading;
};

// The legs get heading rows only when there is more than one.
std::vector<LapRow> lapRows(const std::vector<LegLaps> &legs)
{
    // The lap number runs on across the legs, because Data::laps holds them end to end. Legs with
    // two laps and one lap give heading, 0, 1, heading, 2; a single leg with three gives just 0,
    // 1, 2.
    std::vector<LapRow> rows;
    int lap = 0;
    for (const LegLaps &leg : legs) {
        if (legs.size() > 1) {
            rows.push_back({.lap = -1, .legHeading = common::displayWords(leg.legType)});
        }
        for (std::size_t i = 0; i < leg.laps.size(); ++i) {
            rows.push_back({.lap = lap++, .legHeading = {}});
        }
    }
    return rows;
}

} // namespace

struct SessionLapsTable::Data
{
    std::vector<training::Lap> laps;
    std::vector<LapRow> rows;
    std::vector<LapTableColumn> columns;

    static Data of(const training::TrainingSession &session, bool miles)
    {
        const std::vector<LegLaps> legs = lapsByLeg(session);
        std::vector<training::Lap> laps;
        // The laps are joined in the order in which lapRows() walks the legs; another order in
        // either would put laps under the wrong heading.
        for (const LegLaps &leg : legs) {
            laps.insert(laps.end(), leg.laps.begin(), leg.laps.end());
        }
        return {.laps = std::move(laps),
                .rows = lapRows(legs),
                .columns = lapTableColumns(lapUnits(miles), l10n::L10n::isFinnish())};
    }

    // Null for an id without a definition. The pointer goes into columns, so it holds only while
    // that vector is unchanged.
    [[nodiscard]] const LapTableColumn *column(const QString &id) const
    {
        for (const LapTableColumn &column : columns) {
            if (column.id == id) {
                return &column;
            }
        }
        return nullptr;
    }
};

// The default columns are chosen from m_data's laps, so m_data has to stay declared before
// m_visible.
SessionLapsTable::SessionLapsTable(const training::TrainingSession &session,
                                   bool miles,
                                   bool phone,
                                   QWidget *parent)
    : QWidget(parent)
    , m_data(std::make_unique<Data>(Data::of(session, miles)))
    , m_visible(defaultLapColumnIds(m_data->laps, phone))
    , m_phone(phone)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeading(l10n::L10n::pick(u"LAPS", u"KIERROKSET")));
    rebuild();
}

SessionLapsTable::~SessionLapsTable() = default;

void SessionLapsTable::addColumn(const QString &id)
{
    if (!m_visible.contains(id) && m_data->column(id)) {
        m_visible.append(id);
        rebuild();
    }
}

void SessionLapsTable::removeColumn(const QString &id)
{
    // The fixed columns are tested first, so removeOne never touches them; it returns false for an
    // id that is not shown, and the table is then left as it is.
    if (!isFixedLapColumn(id) && m_visible.removeOne(id)) {
        rebuild();
    }
}

void SessionLapsTable::rebuild()
{
    delete m_body;
    m_body = new QWidget;
    layout()->addWidget(m_body);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);

    // Asked again at each rebuild, as it depends on the columns now shown; with none left to add,
    // the dropdown is left out.
    const QStringList addable = addableLapColumnIds(m_data->columns, m_data->laps, m_visible);
    auto *controls = m_phone ? static_cast<QBoxLayout *>(new QVBoxLayout)
                             : static_cast<QBoxLayout *>(new QHBoxLayout);
    if (!addable.isEmpty()) {
        QPointer<SessionLapsTable> self(this);
        kit::DropdownLook look{.placeholder = l10n::L10n::pick(u"Add column", u"Lisää sarake")};
        if (!m_phone) {
            look.width = 140;
        }
        auto *dropdown = new kit::TavroloDropdownButton<QString>(
            {.onChanged =
                 [self](const QString &id) {
                     // The list closes first; the table is rebuilt after.
                     QMetaObject::invokeMethod(
                         self,
                         [self, id] {
                             if (self)
                                 self->addColumn(id);
                         },
                         Qt::QueuedConnection);
                 },
             .items = std::vector<QString>(addable.begin(), addable.end()),
             .itemLabel =
                 [data = m_data.get()](const QString &id) {
                     const LapTableColumn *column = data->column(id);
                     return column ? column->header : id;
                 },
             .look = look});
        dropdown->setObjectName(QStringLiteral("laps_add_column"));
        controls->addWidget(dropdown, 0, Qt::AlignTop);
        controls->addSpacing(m_phone ? 8 : 16);
    }
    auto *chips = new kit::WrapRow(8, 8);
    // The layouts ask a widget for its height at a width only when its policy says so.
    QSizePolicy chipsPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    chipsPolicy.setHeightForWidth(true);
    chips->setSizePolicy(chipsPolicy);
    for (const QString &id : m_visible) {
        // removeColumn() would refuse a fixed column, so it gets no chip to remove it with.
        if (isFixedLapColumn(id)) {
            continue;
        }
        if (const LapTableColumn *entry = m_data->column(id)) {
            QPointer<SessionLapsTable> self(this);
            chips->addWidget(new query_widgets::ColumnChip(
                entry->header,
                std::nullopt,
                [self, id] {
                    // Queued because removing the column deletes this chip, whose callback is
                    // still running.
                    QMetaObject::invokeMethod(
                        self,
                        [self, id] {
                            if (self)
                                self->removeColumn(id);
                        },
                        Qt::QueuedConnection);
                },
                false));
        }
    }
    controls->addWidget(chips, 1);
    body->addLayout(controls);

    const std::vector<LapRow> &rows = m_data->rows;
    // Built in the body it stays in: its header fitting below polishes it, and a polished table
    // moved in would be polished again, part by part, under the application's style sheet.
    auto *table =
        new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(m_visible.size()), m_body);
    table->setObjectName(QStringLiteral("laps_table"));
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAlternatingRowColors(true);
    table->setFocusPolicy(Qt::NoFocus);
    // The columns share the width, which is why no horizontal scroll bar is needed. The index
    // column opts out below: in a viewport of 440 px with four more columns, each of those gets
    // 100.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    for (int c = 0; c < m_visible.size(); ++c) {
        const LapTableColumn *entry = m_data->column(m_visible[c]);
        table->setHorizontalHeaderItem(
            c, new QTableWidgetItem(entry ? wrappableLapHeader(entry->header) : QString()));
        if (m_visible[c] == QStringLiteral("index")) {
            table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
            table->setColumnWidth(c, indexColumnWidth);
        }
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const LapRow &row = rows[static_cast<std::size_t>(r)];
            // Heading rows are filled in the pass after this one, once for the whole row instead
            // of per column.
            if (row.lap < 0) {
                continue;
            }
            // The cell also gets the lap's number in the whole session, counted from 0 and not
            // restarted per leg.
            auto *item = new QTableWidgetItem(
                entry ? entry->cell(m_data->laps[static_cast<std::size_t>(row.lap)], row.lap)
                      : QString());
            if (m_visible[c] == QStringLiteral("index")) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table->setItem(r, c, item);
        }
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const LapRow &row = rows[static_cast<std::size_t>(r)];
        if (row.lap >= 0) {
            continue;
        }
        auto *heading = new QTableWidgetItem(row.legHeading);
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        table->setItem(r, 0, heading);
        // A span over one cell is no span, and Qt warns when asked for it.
        if (table->columnCount() > 1) {
            table->setSpan(r, 0, 1, table->columnCount());
        }
    }
    // Fixed row and header heights: the table's own are known only once it is shown.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    fitHeaderHeight(table);
    // A new table width changes the stretched columns and so the lines their headers wrap to. With
    // the table as context, the connection ends when rebuild() deletes it.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, table, [table] {
        fitHeaderHeight(table);
    });
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Fixed: a scroll area would otherwise take the page's spare height.
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Longer tables scroll inside themselves: 14 rows of 28 px take 392, which leaves too little
    // for the header within the limit of 400.
    table->setMaximumHeight(maximumTableHeight);
    body->addWidget(table);
}

} // namespace tavrolo::training_details_view
