#pragma once

#include "cli/Command.h"
#include "core/device/DeviceBatches.h"
#include "core/engine/TWebCopy.h"
#include "core/files/TZipBuilder.h"

#include <QString>
#include <QTimer>
#include <optional>

namespace zo::cli {

class UnitReport;

// The command line as the host of batch operations: the instrument's address and port it was
// given, failures always reported, the error log in the command's report.
class CliHost : public BatchHost
{
public:
    CliHost(QString host, std::optional<int> port, UnitReport& report)
        : m_host(std::move(host)), m_port(port), m_report(report)
    {}
    QString addressText() const override { return m_host; }
    int ftpPort() const override;
    bool isBusy() const override { return true; }
    void appendErrorLog(const QString& line) override;
    void showErrorLog() override {}

private:
    QString m_host;
    std::optional<int> m_port;
    UnitReport& m_report;
};

// Everything one command needs against one instrument: the transfer component (with the
// options' limits and mode), the zip component and the batches, with the error log and what
// was transferred in the command's report, progress on stderr when a person watches it, and
// Ctrl+C turned into a cancel of the command. The session spans one command (see
// CommandGuard). Made on the thread that runs the command, and used there only.
class TerminalSession
{
public:
    explicit TerminalSession(const Invocation& call);

    DeviceBatches& batches() { return m_batches; }
    TZipBuilder& zip() { return m_zip; }
    // Whether Ctrl+C (or a termination request) has cancelled the command.
    bool cancelled() const { return m_cancelled; }

private:
    void applyOptions(const Options& options);
    void reportErrors();
    void reportTransfers();
    void showProgress();
    void cancelOnInterrupt();

    UnitReport& m_report;
    TWebCopy m_webCopy;
    TZipBuilder m_zip;
    CliHost m_host;
    DeviceBatches m_batches;
    CommandGuard m_command;
    QTimer m_interruptPoll;
    QString m_fileLine; // the file being transferred, as the progress line shows it
    bool m_cancelled = false;
};

} // namespace zo::cli
