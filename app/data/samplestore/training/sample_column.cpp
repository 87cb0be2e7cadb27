/*
 * Names a column by joining a fixed prefix to its channel spec's UTF-16 name.
 */
#include "data/samplestore/training/sample_column.h"

namespace tavrolo::samplestore {

QString toString(SampleColumn column)
{
    return QStringLiteral("SampleColumn.")
           + QString::fromUtf16(common::sampleChannelSpec(column).name);
}

} // namespace tavrolo::samplestore
