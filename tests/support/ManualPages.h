#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace zo::test {

// A manual page's source as the reader sees its words: font changes dropped, "\-" as "-".
inline QString manualPageText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return text;
}

// What a usage text offers: the start of each indented line, up to the gap before its
// explanation ("  get PREFIX NAME... [--to DIR]     download ..." gives
// "get PREFIX NAME... [--to DIR]"), and the environment variables it names.
inline QStringList offeredInUsage(const QString& usage)
{
    QStringList offered;
    static const QRegularExpression entry(QStringLiteral(R"(^  (\S.*?)(?:\s{2,}|$))"),
                                          QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(usage); match.hasNext();)
        offered << match.next().captured(1);
    static const QRegularExpression variable(QStringLiteral(R"(\bZOFTP_[A-Z_]+)"));
    for (auto match = variable.globalMatch(usage); match.hasNext();)
        offered << match.next().captured(0);
    offered.removeDuplicates();
    return offered;
}

} // namespace zo::test
