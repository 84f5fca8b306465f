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

// A command's end as the exit status: only an instrument that could not be reached has a status
// of its own; a cancel, a lost instrument and a refusal are failures.
inline int exitStatusOf(BatchEnd end)
{
    switch (end) {
    case BatchEnd::Done:
        return kExitOk;
    case BatchEnd::Unreachable:
        return kExitUnreachable;
    case BatchEnd::Failed:
    case BatchEnd::Cancelled:
    case BatchEnd::LostContact:
    case BatchEnd::Refused:
        break;
    }
    return kExitFailed;
}

} // namespace zo::cli
