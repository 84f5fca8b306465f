#pragma once

// zoftp-cli run as a program, as the command-line tests drive it.

#include "TestEnvironment.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zo::test {

struct CliRun
{
    int status = -1;
    QString out;
    QString err;
};

// What the program starts with besides its arguments.
struct CliSetting
{
    int port = 0;        // ZOFTP_PORT, unless 0
    QString manifestUrl; // ZOFTP_MANIFEST_URL, unless empty
    QString home;        // replaces the test home and is the folder the program starts in
    QByteArray input;    // its standard input
};

inline void startCli(QProcess& process, const QStringList& arguments,
                     const CliSetting& setting = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (setting.port)
        environment.insert(QStringLiteral("ZOFTP_PORT"), QString::number(setting.port));
    if (!setting.manifestUrl.isEmpty())
        environment.insert(QStringLiteral("ZOFTP_MANIFEST_URL"), setting.manifestUrl);
    if (!setting.home.isEmpty()) {
        environment.insert(QStringLiteral("HOME"), setting.home);
        // the data folder is then the one below that home's Documents folder
        environment.remove(QStringLiteral("ZOFTP_DATA_DIR"));
        process.setWorkingDirectory(setting.home);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZOFTP_CLI_PATH), arguments);
    process.waitForStarted();
    if (!setting.input.isEmpty())
        process.write(setting.input);
    process.closeWriteChannel();
}

inline CliRun finishCli(QProcess& process)
{
    CliRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("zoftp-cli did not finish");
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = outputText(process.readAllStandardOutput());
    run.err = outputText(process.readAllStandardError());
    // a failed comparison of the status alone would not tell how the program ended
    if (run.status == -1)
        qWarning("zoftp-cli ended abnormally, exit code 0x%x (%s), stderr: %s",
                 unsigned(process.exitCode()), qPrintable(process.errorString()),
                 qPrintable(run.err));
    return run;
}

inline CliRun runCli(const QStringList& arguments, const CliSetting& setting = {})
{
    QProcess process;
    startCli(process, arguments, setting);
    return finishCli(process);
}

inline QStringList linesOf(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace zo::test
