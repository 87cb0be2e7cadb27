/*
 * Joins the message index and the groups of field rows into one table, sorted by global number,
 * and answers lookups from it. The first call of a public table function runs buildTable(), which
 * creates the messages, sorts them, and then fills in their fields group by group. Rows that do
 * not fit are left out and recorded as problem texts instead of stopping the build. Later calls
 * share the same table, so the pointers and references handed out stay valid while the program
 * runs.
 */
#include "fit/profile/profile.h"

#include "fit/profile/profile_rows.h"

#include <algorithm>
#include <map>

namespace tavrolo::fit {

namespace {

using profile::MessageRows;

// The groups of field rows. A new group is a source returning its rows, listed here.
const std::vector<std::vector<MessageRows> (*)()> kRowGroups{
    profile::activityMessageRows,
    profile::bikeProfileMessageRows,
    profile::courseMessageRows,
    profile::dailyHealthMessageRows,
    profile::developerDataMessageRows,
    profile::deviceMessageRows,
    profile::diveMessageRows,
    profile::eventMessageRows,
    profile::fileMessageRows,
    profile::goalMessageRows,
    profile::healthSensorMessageRows,
    profile::heartRateMessageRows,
    profile::lapMessageRows,
    profile::monitoringMessageRows,
    profile::recordMessageRows,
    profile::segmentMessageRows,
    profile::sensorAntMessageRows,
    profile::sensorLogMessageRows,
    profile::sessionMessageRows,
    profile::setAndTankMessageRows,
    profile::shotJumpClimbMessageRows,
    profile::splitMessageRows,
    profile::totalsAndWeightMessageRows,
    profile::userSettingsMessageRows,
    profile::weatherAndWatchMessageRows,
    profile::workoutMessageRows,
};

// Takes one word without underscores. Message class names do not pass through here, so the wkt
// rule touches field names only: wkt_name gives WorkoutName.
std::string fieldWord(const std::string &word)
{
    return word == "wkt" ? "Workout" : profile::upperCamelCase(word);
}

struct ProfileTable
{
    std::vector<MessageProfile> messages;
    std::vector<std::string> problems;
};

// Consumes the descriptions and appends them in list order. The message needs its className set
// and its index array filled with -1 beforehand.
void addFields(MessageProfile &message,
               std::vector<FieldDescription> fields,
               std::vector<std::string> &problems)
{
    for (auto &field : fields) {
        // A name set by the row wins, which lets TimestampField be shared by many messages.
        if (field.className.empty()) {
            field.className = profileFieldClassName(message.className, field.name);
        }
        const auto number = static_cast<std::size_t>(field.number);
        // A negative number turns into a huge size_t in the cast, so this one test also catches it
        // before the array is indexed.
        if (number > 255 || message.fieldIndexByNumber[number] >= 0) {
            problems.push_back(message.name + ": field number " + std::to_string(field.number)
                               + " repeated or out of range");
            continue;
        }
        // The size before the push is the position the field is about to take. With at most 256
        // distinct numbers it fits the 16-bit entry.
        message.fieldIndexByNumber[number] = static_cast<std::int16_t>(message.fields.size());
        message.fields.push_back(std::move(field));
    }
}

ProfileTable buildTable()
{
    ProfileTable table;
    std::map<std::uint16_t, std::size_t> byNumber;
    for (auto &row : profile::messageIndexRows()) {
        MessageProfile message;
        message.globalNumber = row.globalNumber;
        // Must run before row.name is moved from below.
        message.className = profile::upperCamelCase(row.name) + "Message";
        message.name = std::move(row.name);
        message.writable = row.writable;
        // The array starts zeroed, and 0 is a valid position, so absent fields need an explicit
        // -1.
        message.fieldIndexByNumber.fill(-1);
        table.messages.push_back(std::move(message));
    }
    // findProfileMessage() does a binary search and relies on this order.
    std::sort(table.messages.begin(), table.messages.end(), [](const auto &a, const auto &b) {
        return a.globalNumber < b.globalNumber;
    });
    // Positions are recorded only after sorting, since sorting moves the messages.
    for (std::size_t i = 0; i < table.messages.size(); ++i) {
        byNumber[table.messages[i].globalNumber] = i;
    }

    for (const auto group : kRowGroups) {
        for (auto &rows : group()) {
            const auto found = byNumber.find(rows.globalNumber);
            // The name is compared as well, so rows with a mistyped number cannot land on another
            // message.
            if (found == byNumber.end() || table.messages[found->second].name != rows.name) {
                table.problems.push_back("Rows of " + rows.name + " ("
                                         + std::to_string(rows.globalNumber)
                                         + ") do not match the message index");
                continue;
            }
            auto &message = table.messages[found->second];
            // The first set of rows is kept whole; a second one is not merged.
            if (!message.fields.empty()) {
                table.problems.push_back("Rows of " + rows.name + " given twice");
                continue;
            }
            addFields(message, std::move(rows.fields), table.problems);
        }
    }
    return table;
}

const ProfileTable &table()
{
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static const ProfileTable instance = buildTable();
    return instance;
}

} // namespace

// HrvValueMessage with value gives HrvValueValueField.
std::string profileFieldClassName(const std::string &messageClassName, const std::string &fieldName)
{
    std::string name = fieldName;
    constexpr std::string_view suffix = "_field";
    // The size test keeps a name that is nothing but the suffix from becoming empty.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
    }
    std::string words;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without a further underscore find() returns npos; min() cuts that to the end of the
        // name, and the next start then lies past it and ends the loop.
        const std::size_t end = std::min(name.find('_', start), name.size());
        words += fieldWord(name.substr(start, end - start));
        start = end + 1;
    }
    constexpr std::string_view messageSuffix = "Message";
    std::string prefix = messageClassName;
    if (prefix.ends_with(messageSuffix)) {
        prefix.resize(prefix.size() - messageSuffix.size());
    }
    return prefix + words + "Field";
}

const FieldDescription *MessageProfile::findField(int number) const
{
    // Any int may be asked for, so the range is checked before indexing.
    if (number < 0 || number > 255) {
        return nullptr;
    }
    const int index = fieldIndexByNumber[static_cast<std::size_t>(number)];
    return index < 0 ? nullptr : &fields[static_cast<std::size_t>(index)];
}

const std::vector<MessageProfile> &profileMessages()
{
    return table().messages;
}

const MessageProfile *findProfileMessage(std::uint16_t globalNumber)
{
    const auto &messages = profileMessages();
    const auto found = std::lower_bound(messages.begin(),
                                        messages.end(),
                                        globalNumber,
                                        [](const MessageProfile &message, std::uint16_t number) {
                                            return message.globalNumber < number;
                                        });
    // lower_bound() stops at the first number not below the wanted one, which may be a larger one.
    if (found == messages.end() || found->globalNumber != globalNumber) {
        return nullptr;
    }
    return &*found;
}

// Returns a copy, and builds the table if nothing has done so yet.
std::vector<std::string> profileTableProblems()
{
    return table().problems;
}

} // namespace tavrolo::fit
