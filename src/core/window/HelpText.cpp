/*
 * Builds the built-in help page as one HTML string from fixed sections, and only the section on
 * files depends on this PC. helpPageHtml joins a heading and five section builders in a fixed
 * order. filesSection takes the data folder and settings location from HelpFacts and derives the
 * release, instrument and log paths with the same helpers the rest of the window uses, so the page
 * names the paths the program writes. Every path is HTML-escaped before it is placed in the
 * markup.
 */
#include "core/window/HelpText.h"

#include "core/window/LogFile.h"
#include "core/window/ProductNames.h"
#include "core/window/StartUp.h"

namespace zo {
namespace {

// Escaping first keeps a path holding '<', '>' or '&', and the literal "<address>" placeholder
// below, from being read as markup.
QString code(const QString& text)
{
    return QStringLiteral("<code>%1</code>").arg(text.toHtmlEscaped());
}

QString pagesSection()
{
    return QStringLiteral(
        "<h3>The pages</h3><ul>"
        "<li><b>Software Update</b>: the release archives kept on this PC. <i>Get Latest</i> "
        "fetches the newest release from the maker's web server; <i>Copy to Zo</i> installs the "
        "selected release in the instrument's <code>setup</code> folder. Drop "
        "<code>release*.zip</code> files on the page to keep them; right-click a release to "
        "delete it from this PC.</li>"
        "<li><b>Report Files</b>: <i>List Reports</i> lists the report folders the instrument "
        "holds.</li>"
        "<li><b>ScreenDumps</b>: <i>Get All</i> fetches every screen dump of the instrument; "
        "select one to see it. Right-click for <i>Copy Image</i>, and for <i>Delete File</i> and "
        "<i>Delete All Files</i>, which delete on the instrument, not on this PC.</li>"
        "<li><b>Manufacturing</b>, only when the program is started with <code>-M</code>: "
        "fetch (<i>Get</i>) and send back (<i>Put</i>) the instrument's "
        "<code>system.cfg</code>, and delete the factory application's recovery files.</li>"
        "<li><b>FTP Error Log</b>: what went wrong, each line after its time. Right-click to "
        "copy lines, select all, save the log as a text file, or clear it.</li>"
        "</ul>"
        "<p>The status bar shows the command that runs and, once it has ended, what it "
        "achieved.</p>");
}

// With no data folder, only the notice and the settings line are shown, because every other path
// is derived from dataDir.
QString filesSection(const HelpFacts& facts)
{
    QString section = QStringLiteral("<h3>Where files are kept</h3>");
    if (facts.dataDir.isEmpty()) {
        section += QStringLiteral("<p>No Documents folder was found, so nothing is kept on this "
                                  "PC.</p>");
    } else {
        section +=
            QStringLiteral(
                "<ul><li>Release archives: %1</li>"
                "<li>For each instrument, a folder named after its address: %2, with "
                "<code>system.cfg</code> and the <code>ScreenDumps</code> folder. It is made "
                "when the first file is stored in it.</li>"
                "<li>The error log of every run: %3 (the one before it: %4). Send it to support "
                "when asking for help.</li></ul>")
                .arg(code(softwareFolderFor(facts.dataDir)),
                     code(facts.dataDir + QStringLiteral("<address>")),
                     code(facts.dataDir + kLogFileName),
                     code(LogFile(facts.dataDir + kLogFileName).previousPath()));
    }
    // The settings line follows either branch, because settingsLocation does not depend on
    // dataDir.
    section += QStringLiteral("<p>Settings (the address history, the window's place, passive "
                              "mode): %1</p>")
                   .arg(code(facts.settingsLocation));
    return section;
}

// Fixed text. Nothing here reads the window's shortcuts, so changing a key needs the same change
// in this list.
QString keysSection()
{
    return QStringLiteral(
        "<h3>Keys</h3><ul>"
        "<li><b>F1</b>: this help.</li>"
        "<li><b>F5</b>: refresh the list of the page showing: the release archives, the screen "
        "dumps kept for the address, or the instrument's report folders.</li>"
        "<li><b>Delete</b> in the screen dump list: delete that screen dump on the instrument "
        "(after a question).</li>"
        "<li><b>Ctrl+A</b>, <b>Ctrl+C</b> in the error log: select and copy its lines.</li>"
        "<li><b>Ctrl+Q</b>: quit.</li></ul>");
}

QString passiveSection()
{
    return QStringLiteral(
        "<h3>Passive FTP</h3><p>The instruments expect active mode, in which the instrument "
        "connects back to this PC for every file. Behind a firewall, NAT or a VPN those "
        "connections may never arrive: tick <i>Passive FTP</i>, and this PC opens them "
        "instead. The setting is kept for the next run.</p>");
}

// The variable names and defaults here are written by hand. Renaming ZOFTP_DATA_DIR or
// ZOFTP_SETTINGS where they are read, or changing a default, needs the same change in this text.
QString commandLineSection()
{
    return QStringLiteral(
        "<h3>Without a window</h3><p><code>zoftp-cli</code> does the same work for scripts and "
        "for many instruments at once, with the same folders; <code>zoftp-cli --help</code> "
        "lists its commands. This window itself takes <code>-M</code>, <code>--help</code> and "
        "<code>--version</code>.</p>"
        "<h3>Environment variables</h3><ul>"
        "<li><code>ZOFTP_PORT</code>: the instruments' FTP port (21 when unset).</li>"
        "<li><code>ZOFTP_MANIFEST_URL</code>: the address of the release manifest "
        "<code>setup3.ini</code> (the maker's web server when unset).</li>"
        "<li><code>ZOFTP_DATA_DIR</code>: the data folder, instead of "
        "<code>CorvaneZoFtp</code> in the Documents folder.</li>"
        "<li><code>ZOFTP_SETTINGS</code>: an INI file that keeps the settings instead of the "
        "user's own store.</li></ul>");
}

} // namespace

// The product name is escaped because it goes into markup. The order of the sections here is their
// order on the page.
QString helpPageHtml(const HelpFacts& facts)
{
    return QStringLiteral("<h2>%1</h2><p>Type the instrument's IP address or host name in "
                          "<i>Zo IP Address</i>: every command works on the instrument it "
                          "names.</p>")
               .arg(kProductName.toHtmlEscaped()) +
           pagesSection() + filesSection(facts) + keysSection() + passiveSection() +
           commandLineSection();
}

} // namespace zo
