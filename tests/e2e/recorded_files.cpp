/*
 * Rebuilds a FIT file message by message with its date-times shifted by one common number of days,
 * so intervals between them are kept. The first date-time found fixes the recorded day, the
 * distance to the wanted day gives the shift, and a builder assembles the copy.
 */
#include "tests/e2e/recorded_files.h"

#include "fit/fit_file.h"
#include "fit/fit_file_builder.h"
#include "support/fixtures.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <optional>

namespace tavrolo::e2e {

namespace {
// FIT date-times count seconds from 1989-12-31 00:00 UTC.
constexpr qint64 fitEpochOffset = 631065600;

// A file that cannot be opened gives the same empty array as a file with nothing in it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result is in FIT seconds, so a caller needs fitEpochOffset to reach Unix time. A date-time
// without an integer value is passed over.
std::optional<qint64> firstDateTime(const fit::FitFile &file)
{
    for (const fit::FitRecord &record : file.records()) {
        const fit::DataMessage *message = record.dataMessage();
        if (!message)
            continue;
        for (const fit::Field &field : message->fields()) {
            if (field.description().isDateTime()) {
                if (const auto seconds = fit::asInteger(field.encodedValue(0)))
                    return *seconds;
            }
        }
    }
    return std::nullopt;
}

void shift(fit::DataMessage &message, qint64 seconds)
{
    for (const fit::Field &field : message.fields()) {
        if (!field.description().isDateTime())
            continue;
        fit::Field *changed = message.mutableField(field.id());
        if (const auto value = fit::asInteger(changed->encodedValue(0)))
            (void)changed->setEncodedValue(0, fit::FieldValue(*value + seconds));
    }
}
} // namespace

QString recordedFitMovedTo(const QString &fixture, QDate day, const QString &target)
{
    const QByteArray bytes = readAll(testing::fixturePath(fixture));
    auto file = fit::FitFile::fromBytes(
        fit::ByteView(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())));
    if (!file)
        return {};
    const auto start = firstDateTime(*file);
    if (!start)
        return {};
    const QDate recorded =
        QDateTime::fromSecsSinceEpoch(*start + fitEpochOffset, QTimeZone::utc()).date();
    // Both days are whole UTC dates, so the time of day is unchanged. A ride three days before the
    // wanted day moves by 3 * 86400 = 259200 seconds; a later one gets a negative shift.
    const qint64 seconds = recorded.daysTo(day) * 86400;
    fit::FitFileBuilder builder;
    for (const fit::FitRecord &record : file->records()) {
        const fit::DataMessage *message = record.dataMessage();
        // Only data messages are handed to the builder; other records are left out of the copy.
        if (!message)
            continue;
        fit::DataMessage moved = *message;
        shift(moved, seconds);
        if (!builder.add(std::move(moved)))
            return {};
    }
    auto built = builder.build().andThen([](const fit::FitFile &f) { return f.toBytes(); });
    if (!built)
        return {};
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(reinterpret_cast<const char *>(built->data()), static_cast<qint64>(built->size()));
    return target;
}

} // namespace tavrolo::e2e
