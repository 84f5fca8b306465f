/*
 * Builds status-bar texts from a BatchResult. endText picks the text by how the batch ended, while
 * deleteEndText and itemsAfterListing adjust for commands that list before they act.
 */
#include "core/pages/CommandOutcomes.h"

#include "core/device/TransferTexts.h"

#include <algorithm>

namespace zo {

QString endText(const BatchResult& result, const QString& success, bool logged)
{
    switch (result.end()) {
    case BatchEnd::Done:
        return success;
    case BatchEnd::Cancelled:
        return texts::kAborted;
    case BatchEnd::Refused:
        return texts::kRefusedWhileRunning;
    case BatchEnd::Failed:
    case BatchEnd::LostContact:
    case BatchEnd::Unreachable:
        break;
    }
    // Failed, LostContact and Unreachable all end up here. The cause is shown only when the
    // failure is not logged, with a stock text when the cause is empty.
    if (logged)
        return texts::kOutcomeFailed;
    return texts::kOutcomeFailedBecause.arg(result.failureCause.isEmpty() ? texts::kNoCauseGiven
                                                                          : result.failureCause);
}

QString counted(int count, const QString& one, const QString& many, const QString& none)
{
    if (count == 0 && !none.isEmpty())
        return none;
    return count == 1 ? one : many.arg(count);
}

QString deleteEndText(const BatchResult& result, int asked, const QString& allDeleted, bool logged)
{
    // a listing that failed before the deletes leaves more failures than names
    if (result.end() == BatchEnd::Failed && result.failed <= asked)
        return texts::kSomeDeleted.arg(asked - result.failed).arg(asked);
    return endText(result, allDeleted, logged);
}

int itemsAfterListing(const BatchResult& result)
{
    // The listing counts as one item; clamping keeps a batch with no items at 0 rather than -1.
    return std::max(result.items - 1, 0);
}

} // namespace zo
