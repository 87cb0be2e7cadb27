#include "features/training/model/display_names.h"

#include "features/training/model/device.h"

#include <QStringList>

namespace tavrolo::training {
namespace {

const QString garminProductPrefix = QStringLiteral("GarminProduct.");

bool isUnknown(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.compare(u"unknown", Qt::CaseInsensitive) == 0;
}

bool isNumber(const QString &text)
{
    bool ok = false;
    (void)text.toLongLong(&ok);
    return ok;
}

QString capitalised(const QString &word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

QString makerName(const QString &manufacturer)
{
    if (isUnknown(manufacturer) || isNumber(manufacturer))
        return {};
    return capitalised(manufacturer.trimmed());
}

// "fenix5Plus" → "Fenix 5 Plus", "fr945" → "Forerunner 945": a word at each capital and at
// each change between letters and digits, a short letter suffix kept with its number.
QString productWords(const QString &caseName)
{
    QStringList words;
    QString word;
    for (const QChar c : caseName) {
        const bool boundary =
            !word.isEmpty() && (c.isUpper() || c.isDigit() != word.back().isDigit());
        if (boundary) {
            words << word;
            word.clear();
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    // A short letter suffix belongs to its model number: "fenix5x" is a Fenix 5X.
    for (qsizetype i = words.size() - 1; i > 0; --i) {
        if (words[i].size() <= 2 && words[i].front().isLower() && words[i - 1].back().isDigit()) {
            words[i - 1] += words[i].toUpper();
            words.removeAt(i);
        }
    }
    for (QString &each : words) {
        if (each == QLatin1String("fr"))
            each = QStringLiteral("Forerunner");
        else if (each == QLatin1String("hrm"))
            each = QStringLiteral("HRM");
        else
            each = capitalised(each);
    }
    return words.join(u' ');
}

QString underMaker(const QString &maker, const QString &product)
{
    return maker.isEmpty() ? product : maker + u' ' + product;
}

} // namespace

std::optional<QString> deviceDisplayName(const Device &device)
{
    const QString product = device.product().trimmed();
    if (product.startsWith(garminProductPrefix))
        return underMaker(QStringLiteral("Garmin"),
                          productWords(product.mid(garminProductPrefix.size())));
    const QString maker = makerName(device.manufacturer());
    if (isUnknown(product))
        return maker.isEmpty() ? std::nullopt : std::optional(maker);
    // A bare product number names nothing without its maker: no device line then.
    if (isNumber(product))
        return maker.isEmpty() ? std::nullopt
                               : std::optional(maker + QStringLiteral(" device ") + product);
    return product;
}

} // namespace tavrolo::training
