/*
 * Names sample columns, collects the columns a save replaces and turns stored phase codes into
 * phases. A code has no meaning on its own: the source name picks a table first, then the code
 * picks the phase, because the sources number their phases differently.
 */
#include "data/samplestore/sleep/sleep_sample_types.h"

#include <QHash>

#include <algorithm>

namespace tavrolo::samplestore {

namespace {

// Indexed by SleepSampleColumn, so the order must follow the enum. These are display names
// (breathingRate), not the SQL names of sleepColumnSpecs (breathing_rate).
constexpr std::array<const char16_t *, sleepSampleColumnCount> columnNames = {
    u"hr", u"hrv", u"breathingRate", u"sleepPhase", u"spo2", u"stress", u"movement"};

using PhaseTable = std::array<SleepPhase, 5>;

// Codes 0 to 4 per source family; every other code is awake.
constexpr PhaseTable garminPolarPhases = {
    SleepPhase::Awake, SleepPhase::Light, SleepPhase::Deep, SleepPhase::Rem, SleepPhase::Awake};
constexpr PhaseTable appleHealthPhases = {
    SleepPhase::Rem, SleepPhase::Deep, SleepPhase::Light, SleepPhase::Awake, SleepPhase::Awake};
// Oura's hypnogram digits: 1 deep, 2 light, 3 REM, 4 awake.
constexpr PhaseTable ouraPhases = {
    SleepPhase::Awake, SleepPhase::Deep, SleepPhase::Light, SleepPhase::Rem, SleepPhase::Awake};

} // namespace

std::size_t qHash(const SleepSampleKey &key, std::size_t seed)
{
    return qHashMulti(seed, key.source, key.id);
}

QString toString(SleepSampleColumn column)
{
    return QStringLiteral("SleepSampleColumn.")
           + QString::fromUtf16(columnNames[static_cast<std::size_t>(column)]);
}

void SleepSampleWriteBatch::replaceColumn(SleepSampleColumn column)
{
    // A column named twice would be assigned twice in the upsert's SET list; it keeps its first
    // place.
    if (std::find(m_columns.begin(), m_columns.end(), column) == m_columns.end()) {
        m_columns.push_back(column);
    }
}

SleepPhase sleepPhaseFromCode(const QString &source, int code)
{
    // A source not tested below is read with Oura's digits. Code 2 is deep for garmin but light
    // for apple_health and oura.
    const PhaseTable *table = &ouraPhases;
    if (source == u"garmin" || source == u"polar") {
        table = &garminPolarPhases;
    } else if (source == u"apple_health") {
        table = &appleHealthPhases;
    }
    if (code < 0 || code >= static_cast<int>(table->size())) {
        return SleepPhase::Awake;
    }
    return (*table)[static_cast<std::size_t>(code)];
}

} // namespace tavrolo::samplestore
