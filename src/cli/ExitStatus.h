#pragma once

#include "core/device/DeviceBatches.h"

namespace zo::cli {

enum ExitStatus
{
    kExitOk = 0,
    kExitFailed = 1,
    kExitUsage = 2,
    kExitUnreachable = 3,
};

// A batch's end as the exit status: a cancel counts as a failure.
inline int statusOf(const BatchResult& result)
{
    if (result.unreachable)
        return kExitUnreachable;
    return result.succeeded() && !result.cancelled ? kExitOk : kExitFailed;
}

} // namespace zo::cli
