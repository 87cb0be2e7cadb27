/*
 * Covers the lap table's column catalogue: cell texts, headers in two unit systems and two
 * languages, the default columns and those a user may add. lapTableColumns builds the catalogue
 * from units and language, and each column formats its own cell from a lap and a row number. The
 * default and addable lists depend on the laps as well, since power columns appear once a lap has
 * power. The last test lays headers out with real font metrics to check where they wrap and how
 * tall they get.
 */
#include "screens/training/details_view/lap_table_columns.h"

#include "features/training/model/lap.h"

#include <QTextLayout>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;

// An average power of 0 stands for a lap without power data, because the maximum is derived from
// it and becomes 0 too. Heart rate uses one value for average and maximum.
training::Lap lap(double meters,
                  common::Microseconds duration,
                  double powerAverage = 0.0,
                  std::int64_t hrAverage = 140)
{
    training::LapFields fields;
    fields.id = QStringLiteral("lap");
    fields.duration = duration;
    fields.totalDistance = meters;
    fields.powerAverage = powerAverage;
    fields.powerMax = powerAverage * 1.5;
    fields.hrAverage = hrAverage;
    fields.hrMax = hrAverage;
    return training::Lap(fields);
}

QString
cellOf(const std::vector<LapTableColumn> &columns, const QString &id, const training::Lap &l)
{
    for (const LapTableColumn &column : columns) {
        if (column.id == id) {
            // Row 0 is passed for each lookup, which matters just for the index column.
            return column.cell(l, 0);
        }
    }
    // Marks the test as failed without stopping it, so a missing column reports its id and then
    // compares as an empty text.
    ADD_FAILURE() << "no column " << id.toStdString();
    return {};
}

TEST(LapTableColumnsTest, CellsAndHeadersFollowTheUnits)
{
    struct Case
    {
        bool miles;
        training::Lap lap;
        const char *id;
        const char *header;
        const char *text;
    };

    // 1609.34 m is 1.00 mi or 1.61 km. A lap of 999 ms gets a dash, though 5 m in that time would
    // be about 18 km/h. Zero heart rate prints as 0 while zero power prints as a dash, so the two
    // must not share one rule for missing data.
    const Case cases[] = {
        {true, lap(1609.34, 600s), "distance", "Distance (mi)", "1.00"},
        {false, lap(1609.34, 600s), "distance", "Distance (km)", "1.61"},
        {false, lap(1000.0, 359900ms), "avgSpeed", "Avg speed (km/h)", "10.0"},
        {true, lap(1609.34, 3600s), "avgSpeed", "Avg speed (mph)", "1.0"},
        {false, lap(5.0, 999ms), "avgSpeed", "Avg speed (km/h)", "-"},
        {false, lap(1000.0, 3725s), "duration", "Duration", "01:02:05"},
        {false, lap(1000.0, 600s, 0.0, 0), "avgHr", "Avg HR (bpm)", "0"},
        {false, lap(1000.0, 600s, 0.0, 0), "maxHr", "Max HR (bpm)", "0"},
        {false, lap(1000.0, 600s, 0.0), "avgPower", "Avg power (W)", "-"},
        {false, lap(1000.0, 600s, 212.4), "avgPower", "Avg power (W)", "212"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.miles);
        const auto columns = lapTableColumns(lapUnits(c.miles), false);
        EXPECT_EQ(cellOf(columns, QString::fromLatin1(c.id), c.lap), QString::fromLatin1(c.text));
        const auto column =
            std::find_if(columns.begin(), columns.end(), [&](const LapTableColumn &col) {
                return col.id == QLatin1String(c.id);
            });
        // Stops here if the id is unknown, since the next line dereferences the iterator.
        ASSERT_NE(column, columns.end());
        EXPECT_EQ(column->header, QString::fromLatin1(c.header));
    }
}

TEST(LapTableColumnsTest, CatalogueOrderAndFinnishHeaders)
{
    const auto columns = lapTableColumns(lapUnits(false), true);
    QStringList ids;
    for (const LapTableColumn &column : columns) {
        ids << column.id;
    }
    // The order is part of the contract: headers below are read by position, and the addable ids
    // come out in this same order.
    EXPECT_EQ(ids.join(u','),
              QStringLiteral("index,duration,distance,avgHr,maxHr,avgSpeed,maxSpeed,"
                             "avgCadence,maxCadence,calories,ascent,descent,avgPower,"
                             "maxPower"));
    EXPECT_EQ(columns[2].header, QStringLiteral("Matka (km)"));
    // Row numbers count from 0 and the shown index from 1.
    EXPECT_EQ(cellOf(columns, QStringLiteral("index"), lap(1.0, 1s)), QStringLiteral("1"));
}

TEST(LapTableColumnsTest, DefaultsAndAddableColumnsDependOnLayoutAndData)
{
    const std::vector<training::Lap> noPower{lap(1000.0, 300s), lap(1000.0, 310s)};
    // One lap with power is enough to bring in the power columns for the whole table.
    const std::vector<training::Lap> somePower{lap(1000.0, 300s), lap(1000.0, 310s, 250.0)};
    const auto columns = lapTableColumns(lapUnits(false), false);

    // The second argument selects the narrow layout, which starts with the three basic columns.
    const QStringList phone = defaultLapColumnIds(noPower, true);
    EXPECT_EQ(phone.join(u','), QStringLiteral("index,duration,distance"));
    // The result is the catalogue minus the columns already shown and minus those these laps have
    // no use for: power is left out here, and so are ascent and descent.
    EXPECT_EQ(addableLapColumnIds(columns, noPower, phone).join(u','),
              QStringLiteral("avgHr,maxHr,avgSpeed,maxSpeed,avgCadence,maxCadence,calories"));

    EXPECT_EQ(defaultLapColumnIds(noPower, false).join(u','),
              QStringLiteral("index,duration,distance,avgHr,maxHr,avgSpeed,maxSpeed"));
    const QStringList desktop = defaultLapColumnIds(somePower, false);
    EXPECT_EQ(
        desktop.join(u','),
        QStringLiteral("index,duration,distance,avgHr,maxHr,avgSpeed,maxSpeed,avgPower,maxPower"));
    EXPECT_EQ(addableLapColumnIds(columns, somePower, desktop).join(u','),
              QStringLiteral("avgCadence,maxCadence,calories"));
    // Fixed columns are told apart from optional ones by id alone, without laps or layout.
    EXPECT_TRUE(isFixedLapColumn(QStringLiteral("distance")));
    EXPECT_FALSE(isFixedLapColumn(QStringLiteral("avgHr")));
}

} // namespace
} // namespace tavrolo::training_details_view

namespace tavrolo::training_details_view {
namespace {

// The lines a header is drawn in at a width, as the table's header wraps it.
QStringList wrappedLines(const QString &text, const QFont &font, int width)
{
    // QTextLayout needs the wrap option before beginLayout, and text measuring needs a running
    // QGuiApplication.
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read, because this call decides how
        // much text fits on it. createLine returns an invalid line once the text is used up, which
        // ends the loop.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// However narrow its column, a header breaks between its words and before its unit, never
// inside the unit, and the header is tall enough for every line.
TEST(LapTableColumnsTest, AHeaderNeverBreaksInsideItsUnit)
{
    QFont font;
    font.setPixelSize(13);
    // Taken from the same font the lines are wrapped in; otherwise the height check would compare
    // two different sizes.
    const QFontMetrics metrics(font);
    for (const bool miles : {false, true}) {
        for (const bool finnish : {false, true}) {
            for (const LapTableColumn &column : lapTableColumns(lapUnits(miles), finnish)) {
                const QString shown = wrappableLapHeader(column.header);
                // The unit is the part from the last opening bracket on; headers without one have
                // nothing to check and are skipped.
                const qsizetype open = column.header.lastIndexOf(u'(');
                if (open < 0)
                    continue;
                const QString unit = column.header.mid(open);
                // The range begins narrower than many headers need, so wrapping is really forced,
                // and ends wide enough for several words on one line.
                for (int width = 30; width <= 160; width += 5) {
                    SCOPED_TRACE(column.header.toStdString() + " at " + std::to_string(width));
                    const QStringList lines = wrappedLines(shown, font, width);
                    QString lastLine = lines.last();
                    // U+2060 is the invisible word joiner, which forbids a break where it stands.
                    // It has to go before the comparison because the unit was cut from the plain
                    // header. A break after the slash of "(km/h)" would leave "h)" as the last
                    // line and fail.
                    lastLine.remove(QChar(0x2060));
                    EXPECT_TRUE(lastLine.endsWith(unit)) << lines.join(u'|').toStdString();
                    EXPECT_GE(lapHeaderHeight({shown}, {width}, metrics),
                              static_cast<int>(lines.size()) * metrics.lineSpacing());
                }
            }
        }
    }
    // A header without a unit comes back unchanged, with no joiners added.
    EXPECT_EQ(wrappableLapHeader(QStringLiteral("Duration")), QStringLiteral("Duration"));
}

} // namespace
} // namespace tavrolo::training_details_view
