#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

namespace zo::test {

// Gives the test process a home of its own: HOME (with a Documents folder), the XDG folders,
// the settings and the temporary folder all live below one temporary folder that goes away
// when the process ends. Must run before the application object is made.
void prepareEnvironment(bool gui);

#ifdef Q_OS_WIN
// Deletes a key below HKEY_CURRENT_USER with everything in it; true when it is gone.
bool deleteRegistryKey(const QString& key);
#endif

// The temporary home of this process.
QString testHome();

// The test home's Documents folder, the program's data folder in it, the folder kept for an
// address, and its screen dumps, each ending with a separator; all with the platform's own
// separators, as the program shows them (Qt's file classes take them too).
QString documentsPath();
QString dataDir();
QString deviceDirOf(const QString& address);
QString dumpsOf(const QString& address);

// The work folder that earlier versions of the program shared between its operations, at a
// place anyone could guess: tests plant files there to show that nothing reads them now.
QString guessableWorkFolder();

// Every entry of a local folder, hidden ones (temporary files) included, by name.
QStringList entriesOf(const QString& folder);

// Sets an environment variable, or removes it for an empty value, until the end of the scope.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char* name, const QString& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* m_name;
    QByteArray m_before;
    bool m_was;
};

// Points the system's temporary folder somewhere else until the end of the scope: TMPDIR, and on
// Windows TMP and TEMP, which it reads instead.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const QString& folder);

private:
    EnvironmentOverride m_tmpdir;
#ifdef Q_OS_WIN
    EnvironmentOverride m_tmp;
    EnvironmentOverride m_temp;
#endif
};

// While it lives, the program finds no data folder: the test home's Documents folder is renamed
// and ZOFTP_DATA_DIR unset; both come back when it goes. Tests that use it start with
// ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS(): on Windows the Documents folder is found without HOME,
// so it would be the user's own.
class DocumentsFolderAway
{
public:
    DocumentsFolderAway();
    ~DocumentsFolderAway();
    DocumentsFolderAway(const DocumentsFolderAway&) = delete;
    DocumentsFolderAway& operator=(const DocumentsFolderAway&) = delete;
    bool isAway() const { return m_away; }

private:
    QByteArray m_dataDir;
    bool m_away = false;
};

#ifdef Q_OS_WIN
#define ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS()                                                    \
    QSKIP("the Documents folder is found without HOME here: it would be the user's own")
#else
#define ZO_SKIP_WHERE_DOCUMENTS_ARE_THE_USERS()
#endif

// Forgets what earlier tests left: the data folder, the stored settings and the port override.
void forgetEarlierTests();

// Waits, keeping events moving, until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

// A program's output with "\n" line ends: Windows' C runtime writes each "\n" of a console
// program's text output as "\r\n" (a lone "\r", as a progress line's, stays).
QByteArray withUnixLineEnds(QByteArray output);
// The same as UTF-8 text.
QString outputText(const QByteArray& output);
// What a text file the program writes holds for the given "\n"-ended lines: on Windows each
// line ends with "\r\n", for the editors there.
QByteArray textFile(QByteArray lines);

// Writes a file, making its folders; returns false when it could not.
bool writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

} // namespace zo::test

// A Qt Test main that prepares the environment first.
#define ZO_TEST_MAIN(TestClass, ApplicationClass, gui)                                             \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        zo::test::prepareEnvironment(gui);                                                         \
        ApplicationClass application(argc, argv);                                                  \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The same for the window's tests: message boxes outside a DialogRecorder fail the test.
#define ZO_GUI_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        zo::test::prepareEnvironment(true);                                                        \
        zo::ZoApplication application(argc, argv);                                                 \
        zo::test::failOnUnexpectedDialogs();                                                       \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
