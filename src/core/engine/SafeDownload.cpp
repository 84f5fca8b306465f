/*
 * Wraps a SafeFile for a download. open creates the folder and the temporary file, receiveInto
 * hands that file to the request, and afterwards either commit gives it its name or discard drops
 * it; writeFailed discards it on a write error. Each failure to create, write or name the file is
 * reported through reportCannotCreate, with the file's own error when no cause is given.
 */
#include "core/engine/SafeDownload.h"

#include "core/engine/CurlRequest.h"
#include "core/engine/EngineTexts.h"
#include "core/files/LocalPaths.h"

#include <QFileInfo>

namespace zo {

SafeDownload::SafeDownload(CurlTransfer& session, const QString& path, QString cannotCreateText)
    : m_session(session), m_file(path), m_cannotCreateText(std::move(cannotCreateText))
{}

bool SafeDownload::open(const QString& folder)
{
    createFolderPath(folder);
    if (m_file.open())
        return true;
    reportCannotCreate();
    return false;
}

void SafeDownload::receiveInto(CurlRequest& request)
{
    request.file = &m_file;
}

bool SafeDownload::writeFailed(const CurlRequest& request)
{
    if (!request.writeFailed)
        return false;
    discard();
    reportCannotCreate();
    return true;
}

void SafeDownload::discard()
{
    m_file.cancel();
}

bool SafeDownload::commit()
{
    if (m_file.commit())
        return true;
    reportCannotCreate();
    return false;
}

QString SafeDownload::cannotCreateCause() const
{
    return texts::kCauseLocalFile.arg(m_file.errorString());
}

QString SafeDownload::arrivedSoFar()
{
    // Flushing first puts buffered data on disk, so the temporary path holds all that has arrived.
    return m_file.flush() ? m_file.temporaryPath() : QString();
}

QString SafeDownload::leftInPlace() const
{
    if (QFileInfo::exists(m_file.path()))
        return texts::kLocalKept.arg(QFileInfo(m_file.path()).fileName());
    return texts::kLocalNone;
}

void SafeDownload::reportCannotCreate(const QString& cause)
{
    const QString why = cause.isEmpty() ? m_file.errorString() : cause;
    m_session.report(kErrorTargetFile,
                     m_cannotCreateText + m_file.path() +
                         (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
}

} // namespace zo
