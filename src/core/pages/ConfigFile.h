#pragma once

#include "core/device/DeviceBatches.h"

#include <QDateTime>
#include <QString>

// The instrument's configuration file: its serial number and calibration, which nothing else
// holds. No exchange loses a copy of it: each one that is about to be replaced is kept on the PC
// first, beside the local copy, under a dated name that is never written over.
namespace zo {

inline const QString kConfigFileName = QStringLiteral("system.cfg");
inline const QString kConfigPrefix = QStringLiteral("\\");

// The local copy of the configuration file, in the instrument's device folder.
QString localConfigFile(const QString& deviceDir);

// A name in the folder for a copy kept at that time that no file has yet: "system 2026-12-13
// 101502.cfg", then "system 2026-12-13 101502 (2).cfg" and on when copies fall in one second.
// Empty when none of a hundred is free.
QString freshKeptConfigName(const QString& folder, const QDateTime& keptAt);

struct ConfigExchange
{
    // Its failure cause says why, where a copy could not be kept.
    BatchResult result;
    // The copy kept on the PC before something was replaced (its path), or empty when nothing
    // needed keeping.
    QString keptAs;
    // Why nothing was exchanged because a copy could not be kept, and what is where now; empty
    // otherwise (the batches' own failures are in the error log).
    QString problem;
};

// Fetches the instrument's file into the device folder. A local copy that the new one replaces
// with other content is kept first; one that could not be kept stops the fetch.
ConfigExchange getConfigFile(DeviceBatches& batches, const QString& deviceDir,
                             const QDateTime& now = QDateTime::currentDateTime());

// Why the local copy cannot be sent (there is none); empty when it can.
QString putConfigRefusal(const QString& deviceDir);
// Sends the local copy. The instrument's own file is fetched first and kept; when it could not
// be kept, nothing is sent. The instrument then keeps its old file until the new one has
// arrived whole.
ConfigExchange putConfigFile(DeviceBatches& batches, const QString& deviceDir,
                             const QDateTime& now = QDateTime::currentDateTime());

// What an exchange that succeeded achieved, in a line: done ("system.cfg sent"), then, where a
// copy was kept, keptText with its file name.
QString configDoneText(const ConfigExchange& exchange, const QString& done,
                       const QString& keptText);

namespace texts {
// %1 the file kept.
inline const QString kConfigKeptLocal = QStringLiteral("the copy it replaced is kept as %1");
inline const QString kConfigKeptUnit =
    QStringLiteral("the instrument's previous one is kept as %1");
// %1 why.
inline const QString kConfigLocalNotKept = QStringLiteral(
    "the copy on this PC could not be kept first (%1); it is as it was, nothing was fetched");
inline const QString kConfigUnitNotKept =
    QStringLiteral("the instrument's system.cfg could not be kept on this PC first (%1); "
                   "nothing was sent, the instrument keeps its file");
inline const QString kNoFreeName = QStringLiteral("every dated name is taken");
// Before "Put": %1 the instrument, %2 the local copy, %3 its date, %4 its size in bytes.
inline const QString kConfirmPutConfig =
    QStringLiteral("Replace system.cfg on the instrument %1?\n\nIt is replaced by %2 of %3, %4 "
                   "bytes. The instrument's own system.cfg holds its serial number and "
                   "calibration: it is fetched first and kept on this PC under a dated name.");
} // namespace texts

} // namespace zo
