/*
 * Turns an activity column into its two texts, the enum-style name and the stored column name, by
 * using the enum value as an array index.
 */
#include "data/samplestore/activity/activity_sample_types.h"

namespace tavrolo::samplestore {

namespace {

// Must keep the order of ActivitySampleColumn, or toString returns another column's name.
constexpr std::array<const char16_t *, activitySampleColumnCount> enumNames = {
    u"met", u"activityClass", u"steps", u"zoneIndex", u"zoneDuration", u"hr"};

} // namespace

QString toString(ActivitySampleColumn column)
{
    return QStringLiteral("ActivitySampleColumn.")
           + QString::fromUtf16(enumNames[static_cast<std::size_t>(column)]);
}

QString columnName(ActivitySampleColumn column)
{
    return QString::fromUtf8(activityColumnSpecs[static_cast<std::size_t>(column)].name);
}

} // namespace tavrolo::samplestore
