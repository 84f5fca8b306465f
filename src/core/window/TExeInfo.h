#pragma once

#include <QObject>
#include <QString>

namespace zo {

// The version information of the program file.
class TExeInfo : public QObject
{
    Q_OBJECT

public:
    explicit TExeInfo(QObject* parent = nullptr) : QObject(parent) {}

    QString FileVersion() const;
};

} // namespace zo
