/*
 * Translates a sleep phase between its enumeration value, stored index, provider codes, graph
 * level and texts. One constant table holds the encodings; most functions look up a row by phase
 * or search the rows for a value, and Garmin and Polar or Oura codes are decoded by samplestore.
 */
#include "features/sleep/sleep_phases.h"

#include <array>

namespace tavrolo::sleep {

namespace {

struct PhaseRow
{
    SleepPhase phase;
    int index;
    int polarCode;
    int multiNightLevel;
    const char16_t *name;
};

// In the enumeration's order, so a phase is also its row's position.
constexpr std::array<PhaseRow, 4> phaseRows{{
    {SleepPhase::Rem, 0, 3, 3, u"rem"},
    {SleepPhase::Deep, 1, 2, 1, u"deep"},
    {SleepPhase::Light, 2, 1, 2, u"light"},
    {SleepPhase::Awake, 3, 0, 4, u"awake"},
}};

// Indexes without a check, so the enumerators must stay numbered 0 to 3 in the table's order.
const PhaseRow &rowOf(SleepPhase phase)
{
    return phaseRows[static_cast<std::size_t>(phase)];
}

} // namespace

int sleepPhaseIndex(SleepPhase phase)
{
    return rowOf(phase).index;
}

std::optional<SleepPhase> sleepPhaseFromIndex(std::int64_t index)
{
    for (const PhaseRow &row : phaseRows) {
        if (row.index == index)
            return row.phase;
    }
    return std::nullopt;
}

SleepPhase sleepPhaseFromStoredCode(const QString &source, std::int64_t code)
{
    // Checked before the cast to int: a 64-bit code such as 4294967297 would otherwise narrow to 1
    // and pass as a real phase.
    if (code < 0 || code > 4)
        return SleepPhase::Awake;
    return samplestore::sleepPhaseFromCode(source, static_cast<int>(code));
}

int polarSleepPhaseCode(SleepPhase phase)
{
    return rowOf(phase).polarCode;
}

std::optional<SleepPhase> sleepPhaseFromGarminLevel(QStringView level)
{
    const QString name = level.trimmed().toString().toLower();
    for (const PhaseRow &row : phaseRows) {
        if (name == QStringView(row.name))
            return row.phase;
    }
    return std::nullopt;
}

int multiNightSleepLevel(SleepPhase phase)
{
    return rowOf(phase).multiNightLevel;
}

QString sleepPhaseText(SleepPhase phase)
{
    return QStringLiteral("SleepPhase.") + QString::fromUtf16(rowOf(phase).name);
}

std::optional<SleepPhase> sleepPhaseFromText(QStringView text)
{
    // Matches exactly, case included, unlike sleepPhaseFromGarminLevel: "sleepphase.deep" gives
    // none.
    for (const PhaseRow &row : phaseRows) {
        if (text == sleepPhaseText(row.phase))
            return row.phase;
    }
    return std::nullopt;
}

} // namespace tavrolo::sleep
