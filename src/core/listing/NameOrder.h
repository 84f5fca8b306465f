#pragma once

#include <QString>
#include <QStringList>

namespace zo {

// Names in the order the instruments' platform sorts them: alphabetical without regard to
// letter case. The window's sorted lists and the command line's sorted output show it.
bool sortsBefore(const QString& first, const QString& second);

// Sorts names in that order; names equal but for case keep the order they came in.
void sortNames(QStringList& names);

} // namespace zo
