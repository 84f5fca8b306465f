/*
 * Compares names with Qt's case-insensitive comparison and sorts them stably, so names differing
 * only in case keep their input order.
 */
#include "core/listing/NameOrder.h"

#include <algorithm>

namespace zo {

bool sortsBefore(const QString& first, const QString& second)
{
    return QString::compare(first, second, Qt::CaseInsensitive) < 0;
}

void sortNames(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), sortsBefore);
}

} // namespace zo
