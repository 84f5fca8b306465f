#pragma once

// What the transfer engine's tests share: a host that records the error log as the window
// keeps it, the engine and its batches wired to it, and a few file helpers.

#include "TestEnvironment.h"
#include "core/device/DeviceBatches.h"
#include "core/engine/TWebCopy.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>

namespace zo::test::transfer {

// A host that keeps the error log in a list and ends the batch on the errors that end it, as
// the window does.
class RecordingHost : public BatchHost
{
public:
    explicit RecordingHost(TWebCopy& webCopy) : m_webCopy(webCopy)
    {
        QObject::connect(&webCopy, &TWebCopy::OnErrorInfo, [this](int code, const QString& text) {
            errorLog << text;
            codes << code;
            if (DeviceBatches::cancelsBatch(code))
                m_webCopy.CancelCopy();
        });
    }
    QString addressText() const override { return address; }
    bool isBusy() const override { return busy; }
    void appendErrorLog(const QString& line) override { errorLog << line; }
    void showErrorLog() override { ++errorPageShown; }

    QString address = QStringLiteral("127.0.0.1");
    bool busy = true;
    QStringList errorLog;
    QList<int> codes;
    int errorPageShown = 0;

private:
    TWebCopy& m_webCopy;
};

struct Rig
{
    explicit Rig(int port) : host(webCopy), batches(webCopy, host)
    {
        qputenv("ZOFTP_PORT", QByteArray::number(port));
        QObject::connect(&webCopy, &TWebCopy::OnFileStart, [this](int idx) { started << idx; });
        QObject::connect(&webCopy, &TWebCopy::OnFileDone, [this](int idx) { done << idx; });
        QObject::connect(&webCopy, &TWebCopy::OnRemovedFileFailed,
                         [this](int idx) { refusedDeletes << idx; });
        QObject::connect(&webCopy, &TWebCopy::OnCopyProgress,
                         [this](int, quint64 size, quint64 total) {
                             lastProgress = {size, total};
                             ++progressEvents;
                         });
    }

    TWebCopy webCopy;
    RecordingHost host;
    DeviceBatches batches;
    QList<int> started;
    QList<int> done;
    QList<int> refusedDeletes;
    std::pair<quint64, quint64> lastProgress;
    int progressEvents = 0;
};

inline QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int at = 0; at < size; ++at)
        data[at] = static_cast<char>((at * 7 + at / 251) & 0xFF);
    return data;
}

// Files in a folder that a failed download might have left behind.
inline QStringList leftovers(const QString& folder, const QStringList& expected)
{
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        found.removeAll(name);
    return found;
}

inline QString freshFolder(const QString& name)
{
    const QString folder = test::testHome() + QStringLiteral("/") + name + QStringLiteral("/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

} // namespace zo::test::transfer
