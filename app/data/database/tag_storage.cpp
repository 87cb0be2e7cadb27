#include "data/database/tag_storage.h"

#include "data/database/planned_session_tags_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tags_table.h"
#include "data/database/template_tags_table.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace tavrolo::database {

QString foldedTagName(const QString &name)
{
    // Qt folds one code unit to one (ß stays ß); ICU applies the full folding, which may
    // lengthen the text, so the first call may only measure it.
    const auto *source = reinterpret_cast<const UChar *>(name.utf16());
    QString folded(name.size(), Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strFoldCase(reinterpret_cast<UChar *>(folded.data()),
                                             static_cast<int32_t>(folded.size()),
                                             source,
                                             static_cast<int32_t>(name.size()),
                                             U_FOLD_CASE_DEFAULT,
                                             &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            folded.resize(length);
            continue;
        }
        if (U_FAILURE(status))
            return name.toCaseFolded();
        folded.resize(length);
        return folded;
    }
    return name.toCaseFolded();
}

namespace {
bool matches(const AbstractTag &tag, const QString &wanted, TagNameMatch match)
{
    if (match == TagNameMatch::DisplayName)
        return foldedTagName(tag.customName.value_or(tag.tagTypeCode)) == wanted;
    return (tag.customName && foldedTagName(*tag.customName) == wanted)
           || foldedTagName(tag.tagTypeCode) == wanted;
}
} // namespace

std::vector<AbstractTag> FindAbstractTagsByName::operator()(Session &session) const
{
    // SQLite's lower() knows only ASCII, so the names are compared here.
    const QString wanted = foldedTagName(name.trimmed());
    std::vector<AbstractTag> found;
    for (AbstractTag &tag : session.selectRows<AbstractTags>()) {
        if (matches(tag, wanted, match))
            found.push_back(std::move(tag));
    }
    return found;
}

int DeleteAbstractTag::operator()(Session &session) const
{
    session.deleteWhere<TemplateTags>(equals(&TemplateTag::abstractTagId, abstractTagId));
    // The links' foreign key would otherwise refuse the delete of a tag that a planned
    // session still carries.
    session.deleteWhere<PlannedSessionTags>(
        equals(&PlannedSessionTag::abstractTagId, abstractTagId));
    session.deleteWhere<Tags>(equals(&Tag::abstractTagId, abstractTagId));
    return session.deleteWhere<AbstractTags>(equals(&AbstractTag::id, abstractTagId));
}

} // namespace tavrolo::database
