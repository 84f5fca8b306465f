#include "core/pages/CommandOutcomes.h"

#include "core/device/TransferTexts.h"

#include <algorithm>

namespace zo {

QString commandOutcome(const BatchResult& result, const QString& success)
{
    if (result.cancelled)
        return texts::kAborted;
    if (!result.succeeded() || result.unreachable)
        return texts::kOutcomeFailed;
    return success;
}

QString counted(int count, const QString& one, const QString& many, const QString& none)
{
    if (count == 0 && !none.isEmpty())
        return none;
    return count == 1 ? one : many.arg(count);
}

QString deleteOutcome(const BatchResult& result, int asked, const QString& allDeleted)
{
    if (result.cancelled)
        return texts::kAborted;
    // a listing that failed before the deletes leaves more failures than names
    if (result.unreachable || result.refused || result.failed > asked)
        return texts::kOutcomeFailed;
    if (result.failed > 0)
        return texts::kSomeDeleted.arg(asked - result.failed).arg(asked);
    return allDeleted;
}

int itemsAfterListing(const BatchResult& result)
{
    return std::max(result.items - 1, 0);
}

} // namespace zo
