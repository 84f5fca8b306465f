#pragma once

#include <QObject>
#include <QString>

namespace zo {

// The version information of the program file: on Windows the file version string of the
// program's own version resource, elsewhere (and for a program without one) the version it was
// built as.
class TExeInfo : public QObject
{
    Q_OBJECT

public:
    explicit TExeInfo(QObject* parent = nullptr) : QObject(parent) {}

    QString FileVersion() const;

    // The file version string of a program's version resource; empty where there is none (or
    // not on Windows).
    static QString fileVersionOf(const QString& program);
};

} // namespace zo
