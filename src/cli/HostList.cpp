#include "cli/HostList.h"

#include "cli/CliTexts.h"
#include "core/engine/AddressForms.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zo::cli {
namespace {

const QString kStandardInputName = QStringLiteral("-");
const QChar kCommentStart = QLatin1Char('#');

// One address: something, and nothing that would split it or reach a terminal raw.
bool isOneAddress(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        if (character.isSpace() || !character.isPrint())
            return false;
    }
    return true;
}

// A text as a message may show it: characters that would act on a terminal as \xNN.
QString shown(const QString& text)
{
    QString result;
    for (const QChar character : text) {
        if (character.isPrint() || character == QLatin1Char(' '))
            result += character;
        else
            result += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
    }
    return result;
}

// Adds the addresses of another list.
void append(HostList& into, const HostList& more)
{
    into.hosts << more.hosts;
    if (into.problem.isEmpty())
        into.problem = more.problem;
}

// Each instrument once: a later entry for one named before is a duplicate.
HostList withoutDuplicates(const HostList& all)
{
    HostList list;
    list.problem = all.problem;
    QHash<QString, QString> firstOf;
    for (const QString& host : all.hosts) {
        const QString key = canonicalAddress(host);
        if (const auto first = firstOf.constFind(key); first != firstOf.cend()) {
            list.duplicates << qMakePair(host, first.value());
            continue;
        }
        firstOf.insert(key, host);
        list.hosts << host;
    }
    return list;
}

// Standard input to its end, read with the C library: a QFile over stdin reports an error at the
// end of a pipe on Windows. Empty with a reason in problem when it could not be read.
QByteArray readStandardInput(QString& problem)
{
    QByteArray content;
    char buffer[64 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        content.append(buffer, static_cast<qsizetype>(count));
    if (std::ferror(stdin))
        problem = QString::fromLocal8Bit(std::strerror(errno));
    return content;
}

QByteArray readHostsFile(const QString& path, QString& problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return {};
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        problem = file.errorString();
    return content;
}

HostList hostsOfFile(const QString& path)
{
    const bool standardInput = path == kStandardInputName;
    const QString source = standardInput ? texts::kCliStandardInput : path;
    QString problem;
    const QByteArray content =
        standardInput ? readStandardInput(problem) : readHostsFile(path, problem);
    if (!problem.isEmpty()) {
        HostList list;
        list.problem = texts::kCliCannotReadHosts.arg(source, problem);
        return list;
    }
    HostList list = hostsOfText(QString::fromUtf8(content), source);
    if (list.problem.isEmpty() && list.hosts.isEmpty())
        list.problem = texts::kCliNoAddresses.arg(source);
    return list;
}

} // namespace

HostList hostsOfText(const QString& text, const QString& source)
{
    HostList list;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString address = lines[number].section(kCommentStart, 0, 0).trimmed();
        if (address.isEmpty())
            continue;
        if (!isOneAddress(address)) {
            list.problem =
                texts::kCliNotAnAddressInFile.arg(source).arg(number + 1).arg(shown(address));
            return list;
        }
        append(list, HostList{{address}, {}, {}});
    }
    return list;
}

HostList hostsOfList(const QString& value)
{
    HostList list;
    for (const QString& part : value.split(QLatin1Char(','))) {
        const QString address = part.trimmed();
        // "a,b," from a script that joins with a comma after each is still a list of two
        if (address.isEmpty())
            continue;
        if (!isOneAddress(address)) {
            list.problem = texts::kCliNotAnAddressInList.arg(shown(address));
            return list;
        }
        append(list, HostList{{address}, {}, {}});
    }
    if (list.hosts.isEmpty())
        list.problem = texts::kCliNoAddresses.arg(texts::kCliHostsOption);
    return list;
}

HostList collectHosts(const Options& options)
{
    HostList all;
    for (const QString& value : options.hosts)
        append(all, hostsOfList(value));
    for (const QString& path : options.hostsFiles)
        append(all, hostsOfFile(path));
    return all.problem.isEmpty() ? withoutDuplicates(all) : all;
}

} // namespace zo::cli
