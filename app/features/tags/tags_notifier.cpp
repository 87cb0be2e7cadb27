#include "features/tags/tags_notifier.h"

namespace tavrolo::tags {

QString abstractTagName(const database::AbstractTag &tag)
{
    return tag.customName.value_or(tag.tagTypeCode);
}

} // namespace tavrolo::tags
