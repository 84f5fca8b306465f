/*
 * Checks archive entries before extraction: whether an entry names a folder, the bare name it
 * would be written under, why its path or name is refused, and whether its declared sizes pack
 * suspiciously well. The name checks defer to the local-name rules and turn the problem kind they
 * return into readable text.
 */
#include "core/files/ArchiveRules.h"

#include "core/files/LocalNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace zo {
namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString nameProblemText(LocalNameProblem problem)
{
    switch (problem) {
    case LocalNameProblem::None:
        return {};
    case LocalNameProblem::Empty:
        return QStringLiteral("has no file name");
    case LocalNameProblem::Dots:
        return QStringLiteral("climbs out of its folder (\"..\" or \".\")");
    case LocalNameProblem::Separator:
        return QStringLiteral("holds a folder separator in its name");
    case LocalNameProblem::ControlCharacter:
        return QStringLiteral("holds a control character");
    case LocalNameProblem::ForbiddenCharacter:
        return QStringLiteral("holds one of the characters < > : \" | ? *, which no file name "
                              "may hold on Windows");
    case LocalNameProblem::DeviceName:
        return QStringLiteral("has a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1 "
                              "to COM9, LPT1 to LPT9)");
    case LocalNameProblem::TrailingDotOrSpace:
        return QStringLiteral("ends with a dot or a space, which Windows drops from file names");
    }
    return {};
}

} // namespace

bool isFolderEntry(const QString& entryName)
{
    // Only a trailing separator of either kind marks a folder, and an empty name is not one.
    return !entryName.isEmpty() && isSeparator(entryName.back());
}

QString entryBaseName(const QString& entryName)
{
    qsizetype cut = entryName.size();
    // Walks back from the end to just past the last separator of either kind. For example,
    // "a/b\\c.txt" gives "c.txt" and "docs/" gives an empty name.
    while (cut > 0 && !isSeparator(entryName[cut - 1]))
        --cut;
    return entryName.mid(cut);
}

QString entryNameProblem(const QString& entryName)
{
    static const QRegularExpression kDriveLetter(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    // "C:file" has no separator after the colon, so it passes this check and is refused later for
    // its ':'.
    if ((!entryName.isEmpty() && isSeparator(entryName.front())) ||
        kDriveLetter.match(entryName).hasMatch())
        return QStringLiteral("is an absolute path");
    const QStringList parts = entryName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    // Only a whole ".." part climbs out of the folder; "a..b" is a part of its own and passes
    // here.
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("climbs out of its folder (\"..\")");
    return nameProblemText(localNameProblem(entryBaseName(entryName)));
}

QString entrySizeProblem(quint64 size, quint64 packedSize, int maxRatio)
{
    if (size < static_cast<quint64>(kRatioCheckedFrom))
        return {};
    // A packed size of 0 would divide by zero, so the ratio is taken as the full size. Division
    // rounds down: 2097152 bytes packed into 4096 gives 512, which is refused when maxRatio is
    // 500.
    const quint64 ratio = packedSize == 0 ? size : size / packedSize;
    if (ratio <= static_cast<quint64>(maxRatio))
        return {};
    return QStringLiteral("unpacks to %1 bytes, %2 times its packed size (at most %3 times is "
                          "accepted)")
        .arg(size)
        .arg(ratio)
        .arg(maxRatio);
}

} // namespace zo
