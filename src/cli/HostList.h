#pragma once

#include "cli/Arguments.h"

#include <QString>
#include <QStringList>

namespace zo::cli {

// The instruments named with --hosts and --hosts-file, in the order given.
struct HostList
{
    QStringList hosts; // as given; once collected, each instrument once
    // Entries that name an instrument named before ("127.000.000.001" after "127.0.0.1", a name
    // that resolves to it), each with the entry that named it first: they do not run.
    QList<QPair<QString, QString>> duplicates;
    QString problem; // a usage error: a file that cannot be read, a line that is no address
};

// The addresses of a hosts file's text: one a line; blank lines and text after "#" are ignored.
// source names the file in a problem.
HostList hostsOfText(const QString& text, const QString& source);
// The addresses of a --hosts value: separated by commas.
HostList hostsOfList(const QString& list);

// Every address of the options' --hosts and --hosts-file ("-" is standard input), in order,
// each instrument once: addresses are compared in the form they connect to (see
// canonicalAddress), a name resolved once.
HostList collectHosts(const Options& options);

} // namespace zo::cli
