/*
 * Chooses between English and Finnish wording by asking one process-wide query, held as an atomic
 * function pointer. The query runs anew on each lookup, so a changed answer shows in the next text
 * asked for, while strings already returned keep their language. Field names go through a small
 * Finnish table first and fall back to humanizeFieldKey.
 */
#include "ui_kit/kit_core/kit_texts.h"

#include "ui_kit/kit_core/format_utils.h"

#include <atomic>

namespace tavrolo::kit_core {

namespace {
// Read from worker threads too (formatters), written once at start-up on the GUI thread.
std::atomic<FinnishTextsQuery> installedQuery{nullptr};

struct FieldWords
{
    const char16_t *key;
    const char16_t *finnish;
};

// The session fields a table or picker shows most, as the session page's laps table names them.
constexpr FieldWords finnishFieldNames[] = {
    {u"distance", u"Matka"},
    {u"duration", u"Kesto"},
    {u"calories", u"Kalorit"},
    {u"type", u"Laji"},
    {u"integration", u"Lähde"},
    {u"start_time", u"Alkuaika"},
    {u"end_time", u"Loppuaika"},
    {u"hr_average", u"Syke ka"},
    {u"hr_max", u"Syke max"},
    {u"hr_min", u"Syke min"},
    {u"pace_average", u"Vauhti ka"},
    {u"pace_max", u"Vauhti max"},
    {u"speed_average", u"Nopeus ka"},
    {u"speed_max", u"Nopeus max"},
    {u"cadence_average", u"Kadenssi ka"},
    {u"cadence_max", u"Kadenssi max"},
    {u"ascent_total", u"Nousu"},
    {u"descent_total", u"Lasku"},
    {u"altitude_average", u"Korkeus ka"},
    {u"altitude_max", u"Korkeus max"},
    {u"altitude_min", u"Korkeus min"},
    {u"power_average", u"Teho ka"},
    {u"power_max", u"Teho max"},
    {u"steps_total", u"Askeleet"},
    {u"exercise_load", u"Harjoituskuorma"},
};
} // namespace

void setFinnishTextsQuery(FinnishTextsQuery query)
{
    // Relaxed order is enough because the pointer itself is the sole data handed over between
    // threads.
    installedQuery.store(query, std::memory_order_relaxed);
}

bool kitTextsFinnish()
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // is stored in between.
    const FinnishTextsQuery query = installedQuery.load(std::memory_order_relaxed);
    return query && query();
}

QString kitText(QStringView english, QStringView finnish)
{
    return (kitTextsFinnish() ? finnish : english).toString();
}

QString shownFieldName(const QString &key)
{
    if (kitTextsFinnish()) {
        for (const FieldWords &field : finnishFieldNames) {
            if (key == QStringView(field.key))
                return QString::fromUtf16(field.finnish);
        }
    }
    return humanizeFieldKey(key);
}

QString shownVariableFieldName(QStringView variable)
{
    // Splitting yields at least one part even for empty text, so index 0 exists. From three parts
    // on the third is taken: "a.b.distance.max" gives "distance".
    const QList<QStringView> parts = variable.split(u'.');
    const qsizetype index = parts.size() == 1 ? 0 : parts.size() == 2 ? 1 : 2;
    return shownFieldName(parts[index].toString());
}

} // namespace tavrolo::kit_core
