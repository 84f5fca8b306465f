#pragma once

#include <QDateTime>
#include <QListWidget>
#include <QStringList>

namespace zo {

// A list box of plain strings. A sorted one keeps its entries in alphabetical order without
// regard to letter case, as the instruments' platform sorts names. Selection changes made by
// the user raise selectionClicked(); changes made by the program raise nothing.
//
// Each line keeps the text the program gave it, and shows it safely: control characters from
// an instrument's names and replies appear as escapes (see shownSafely()). A time-stamped box
// shows each line after the local time at which it was added. Ctrl+C copies the selected lines
// as shown, in their order, one a line.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    void setSorted(bool sorted) { m_sorted = sorted; }
    bool isSorted() const { return m_sorted; }
    void setTimeStamped(bool timeStamped) { m_timeStamped = timeStamped; }
    bool isTimeStamped() const { return m_timeStamped; }

    // Adds a line: at its sorted place in a sorted box, at the end otherwise.
    void addLine(const QString& text);
    void addLines(const QStringList& lines);
    void replaceLines(const QStringList& lines);
    void clearLines() { replaceLines({}); }
    // The lines as the program gave them.
    QStringList lines() const;
    // The lines as the box shows them: escaped, and after their times in a time-stamped box.
    QStringList shownLines() const;
    QStringList selectedShownLines() const;
    // The row of the first line equal to text without regard to letter case, -1 for none.
    int indexOfLine(const QString& text) const;

    // The selected row, -1 for none. Setting it raises no selectionClicked().
    int itemIndex() const;
    void setItemIndex(int index);
    QString selectedLine() const;

    // Puts the selected lines, as shown, on the clipboard; with none selected it stays as it is.
    void copySelection() const;

Q_SIGNALS:
    void selectionClicked();
    // A line has been added: as shown (without its time), and when.
    void lineAdded(const QString& shown, const QDateTime& at);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int sortedRowFor(const QString& text) const;
    QString lineAt(int row) const;

    bool m_sorted = false;
    bool m_timeStamped = false;
    bool m_settingByProgram = false;
};

} // namespace zo
