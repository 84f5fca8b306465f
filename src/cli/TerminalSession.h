#pragma once

#include "core/device/DeviceBatches.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"

#include <QString>
#include <QTimer>

namespace zo::cli {

// The command line as the host of batch operations: the instrument's address it was given,
// failures always reported, the error log on stderr.
class CliHost : public BatchHost
{
public:
    explicit CliHost(QString host) : m_host(std::move(host)) {}
    QString addressText() const override { return m_host; }
    bool isBusy() const override { return true; }
    void appendErrorLog(const QString& line) override;
    void showErrorLog() override {}

private:
    QString m_host;
};

// Everything one command needs against one instrument: the transfer component, the zip
// component and the batches, with the error log on stderr, progress on stderr when a person
// watches it, and Ctrl+C turned into a cancel.
class TerminalSession
{
public:
    explicit TerminalSession(const QString& host);

    DeviceBatches& batches() { return m_batches; }
    TZipBuilder& zip() { return m_zip; }
    // Whether Ctrl+C (or a termination request) has cancelled the command.
    bool cancelled() const { return m_cancelled; }

private:
    void reportErrors();
    void showProgress();
    void drawProgressLine(const QString& line);
    void cancelOnInterrupt();

    TWebCopy m_webCopy;
    TZipBuilder m_zip;
    CliHost m_host;
    DeviceBatches m_batches;
    QTimer m_interruptPoll;
    QString m_fileLine; // the file being transferred, as the progress line shows it
    bool m_cancelled = false;
};

} // namespace zo::cli
