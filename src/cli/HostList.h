#pragma once

#include "cli/Arguments.h"

#include <QString>
#include <QStringList>

namespace zo::cli {

// The instruments named with --hosts and --hosts-file, in the order given.
struct HostList
{
    QStringList hosts;    // each once: a later spelling of an address differing only in case
                          // names the same folder on Windows, and is dropped
    QStringList repeated; // the addresses named more than once
    QString problem;      // a usage error: a file that cannot be read, a line that is no address
};

// The addresses of a hosts file's text: one a line; blank lines and text after "#" are ignored.
// source names the file in a problem.
HostList hostsOfText(const QString& text, const QString& source);
// The addresses of a --hosts value: separated by commas.
HostList hostsOfList(const QString& list);

// Every address of the options' --hosts and --hosts-file ("-" is standard input), in order.
HostList collectHosts(const Options& options);

} // namespace zo::cli
