/*
 * Holds the calendar words and date patterns of English and Finnish and hands them out by
 * language. Everything lives in constant tables with static storage, so the references and
 * pointers returned stay valid for the whole run and belong to nobody. Any language other than
 * Finnish falls back to English, in both lookups. Words and patterns have to fit together: a
 * pattern's letters decide which of the word lists a formatter draws on.
 */
#include "common/internal/date_symbols.h"

#include <QStringView>

namespace tavrolo::common::internal {

namespace {
// English names a month or a day alike on its own and inside a date.
constexpr Names12 englishMonths{u"January",
                                u"February",
                                u"March",
                                u"April",
                                u"May",
                                u"June",
                                u"July",
                                u"August",
                                u"September",
                                u"October",
                                u"November",
                                u"December"};
constexpr Names12 englishShortMonths{
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr Names7 englishWeekdays{
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// Filled by position, so the lists must follow the member order of DateSymbols; two swapped lists
// of the same length would still compile. A list that is one word short compiles too and ends in a
// null pointer. English passes the same months and weekdays twice because its standalone forms do
// not differ.
constexpr DateSymbols english{
    {u"BC", u"AD"},
    {u"Before Christ", u"Anno Domini"},
    englishMonths,
    englishMonths,
    englishShortMonths,
    englishShortMonths,
    {u"J", u"F", u"M", u"A", u"M", u"J", u"J", u"A", u"S", u"O", u"N", u"D"},
    englishWeekdays,
    englishWeekdays,
    {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
    {u"S", u"M", u"T", u"W", u"T", u"F", u"S"},
    {u"1st quarter", u"2nd quarter", u"3rd quarter", u"4th quarter"},
    {u"Q1", u"Q2", u"Q3", u"Q4"},
    {u"AM", u"PM"},
};

// Here the paired lists differ: the form used inside a date comes first, the standalone form
// second. "tammikuuta" belongs in "1. tammikuuta", while "tammikuu" heads a month on its own;
// likewise "maanantaina" means "on Monday" and "maanantai" is just the day's name.
constexpr DateSymbols finnish{
    {u"eKr.", u"jKr."},
    {u"ennen Kristuksen syntymää", u"jälkeen Kristuksen syntymän"},
    {u"tammikuuta",
     u"helmikuuta",
     u"maaliskuuta",
     u"huhtikuuta",
     u"toukokuuta",
     u"kesäkuuta",
     u"heinäkuuta",
     u"elokuuta",
     u"syyskuuta",
     u"lokakuuta",
     u"marraskuuta",
     u"joulukuuta"},
    {u"tammikuu",
     u"helmikuu",
     u"maaliskuu",
     u"huhtikuu",
     u"toukokuu",
     u"kesäkuu",
     u"heinäkuu",
     u"elokuu",
     u"syyskuu",
     u"lokakuu",
     u"marraskuu",
     u"joulukuu"},
    {u"tammik.",
     u"helmik.",
     u"maalisk.",
     u"huhtik.",
     u"toukok.",
     u"kesäk.",
     u"heinäk.",
     u"elok.",
     u"syysk.",
     u"lokak.",
     u"marrask.",
     u"jouluk."},
    {u"tammi",
     u"helmi",
     u"maalis",
     u"huhti",
     u"touko",
     u"kesä",
     u"heinä",
     u"elo",
     u"syys",
     u"loka",
     u"marras",
     u"joulu"},
    {u"T", u"H", u"M", u"H", u"T", u"K", u"H", u"E", u"S", u"L", u"M", u"J"},
    {u"sunnuntaina",
     u"maanantaina",
     u"tiistaina",
     u"keskiviikkona",
     u"torstaina",
     u"perjantaina",
     u"lauantaina"},
    {u"sunnuntai", u"maanantai", u"tiistai", u"keskiviikko", u"torstai", u"perjantai", u"lauantai"},
    {u"su", u"ma", u"ti", u"ke", u"to", u"pe", u"la"},
    {u"S", u"M", u"T", u"K", u"T", u"P", u"L"},
    {u"1. neljännes", u"2. neljännes", u"3. neljännes", u"4. neljännes"},
    {u"1. nelj.", u"2. nelj.", u"3. nelj.", u"4. nelj."},
    {u"ap.", u"ip."},
};

// One row of the lookup table: the key, then the pattern for each language. For 1 March 2025,
// "yMMMd" leads to "MMM d, y" in English (Mar 1, 2025) and to "d.M.y" in Finnish (1.3.2025). The
// "j" keys follow the language's clock: "jm" is "h:mm a" in English but "H.mm" in Finnish.
struct Skeleton
{
    const char16_t *skeleton;
    const char16_t *english;
    // Both patterns must be set in a new row, since a null one would read as "no such skeleton" to
    // the caller.
    const char16_t *finnish;
};

// The named skeletons of the formatting library our stored patterns were written for.
constexpr Skeleton skeletons[] = {
    {u"d", u"d", u"d"},
    {u"E", u"ccc", u"ccc"},
    {u"EEEE", u"cccc", u"cccc"},
    {u"LLL", u"LLL", u"LLL"},
    {u"LLLL", u"LLLL", u"LLLL"},
    {u"M", u"L", u"L"},
    {u"Md", u"M/d", u"d.M."},
    {u"MEd", u"EEE, M/d", u"EEE d.M."},
    {u"MMM", u"LLL", u"LLL"},
    {u"MMMd", u"MMM d", u"d.M."},
    {u"MMMEd", u"EEE, MMM d", u"ccc d.M."},
    {u"MMMM", u"LLLL", u"LLLL"},
    {u"MMMMd", u"MMMM d", u"d. MMMM"},
    {u"MMMMEEEEd", u"EEEE, MMMM d", u"cccc d. MMMM"},
    {u"QQQ", u"QQQ", u"QQQ"},
    {u"QQQQ", u"QQQQ", u"QQQQ"},
    {u"y", u"y", u"y"},
    {u"yM", u"M/y", u"L.y"},
    {u"yMd", u"M/d/y", u"d.M.y"},
    {u"yMEd", u"EEE, M/d/y", u"EEE d.M.y"},
    {u"yMMM", u"MMM y", u"LLL y"},
    {u"yMMMd", u"MMM d, y", u"d.M.y"},
    {u"yMMMEd", u"EEE, MMM d, y", u"EEE d.M.y"},
    {u"yMMMM", u"MMMM y", u"LLLL y"},
    {u"yMMMMd", u"MMMM d, y", u"d. MMMM y"},
    {u"yMMMMEEEEd", u"EEEE, MMMM d, y", u"cccc d. MMMM y"},
    {u"yQQQ", u"QQQ y", u"QQQ y"},
    {u"yQQQQ", u"QQQQ y", u"QQQQ y"},
    {u"H", u"HH", u"H"},
    {u"Hm", u"HH:mm", u"H.mm"},
    {u"Hms", u"HH:mm:ss", u"H.mm.ss"},
    {u"j", u"h a", u"H"},
    {u"jm", u"h:mm a", u"H.mm"},
    {u"jms", u"h:mm:ss a", u"H.mm.ss"},
    {u"m", u"m", u"m"},
    {u"ms", u"mm:ss", u"m.ss"},
    {u"s", u"s", u"s"},
};
} // namespace

const DateSymbols &dateSymbols(l10n::Language language)
{
    return language == l10n::Language::Finnish ? finnish : english;
}

const char16_t *skeletonPattern(QStringView skeleton, l10n::Language language)
{
    for (const Skeleton &entry : skeletons) {
        // The whole text must match, case included: "m" (minutes) and "M" (month) are different
        // keys, and "Hm" does not match "Hms".
        if (skeleton == QStringView(entry.skeleton)) {
            return language == l10n::Language::Finnish ? entry.finnish : entry.english;
        }
    }
    return nullptr;
}

} // namespace tavrolo::common::internal
