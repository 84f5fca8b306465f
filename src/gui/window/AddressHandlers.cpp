// The address box: its history, the handlers that follow its text, and what of the window the
// settings keep between runs.

#include "core/window/SettingsFile.h"
#include "gui/widgets/PanelBar.h"
#include "gui/window/FormStorage.h"
#include "gui/window/SettingsStore.h"
#include "gui/window/ZoFtpForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace zo {

// A new address refreshes the screen dump list and runs the software releases handler, then clears
// the progress left from the previous instrument.
void TZoFtpForm::ZoIPAddressChange()
{
    RefreshScreenDumpList();
    SoftwareReleasesClick();
    // what the status bar said concerned another instrument
    clearStaleProgress(false);
}

void TZoFtpForm::ZoIPAddressClick()
{
    RefreshScreenDumpList();
}

// Once the restored placement is applied, the list is refreshed and the top panel's resize handler
// runs for the new size.
void TZoFtpForm::JvFormStorageAfterRestorePlacement()
{
    RefreshScreenDumpList();
    TopPanelResize();
}

// An empty host, or one equal case for case to the last remembered, changes nothing.
void TZoFtpForm::RememberDeviceAddress(const QString& host)
{
    if (host.isEmpty() || host == LastDeviceAddress)
        return;
    // MatchFixedString without MatchCaseSensitive ignores case. So "Scope1", with "scope1" already
    // listed, is not added and the selection stays, though LastDeviceAddress still becomes
    // "Scope1".
    if (ZoIPAddress->findText(host, Qt::MatchFixedString) < 0) {
        ZoIPAddress->addItem(host);
        ZoIPAddress->setCurrentIndex(ZoIPAddress->count() - 1);
    }
    LastDeviceAddress = host;
}

// Each stored value is a key, a getter giving the QVariant to save, and a setter that returns
// false when the stored value is unusable and leaves the widget as it is.
void TZoFtpForm::registerStoredValues()
{
    JvFormStorage->addStoredValue({QStringLiteral("ZoIPAddress.Items"),
                                   [this] {
                                       QStringList items;
                                       for (int index = 0; index < ZoIPAddress->count(); ++index)
                                           items << ZoIPAddress->itemText(index);
                                       return QVariant(items);
                                   },
                                   [this](const QVariant& stored) {
                                       if (!stored.canConvert<QStringList>())
                                           return false;
                                       // The text being edited is kept across replacing the items,
                                       // then set back with no item selected.
                                       const QString text = ZoIPAddress->currentText();
                                       ZoIPAddress->clear();
                                       ZoIPAddress->addItems(stored.toStringList());
                                       ZoIPAddress->setCurrentIndex(-1);
                                       ZoIPAddress->setEditText(text);
                                       return true;
                                   }});
    JvFormStorage->addStoredValue({QStringLiteral("ZoIPAddress.ItemIndex"),
                                   [this] { return QVariant(ZoIPAddress->currentIndex()); },
                                   [this](const QVariant& stored) {
                                       bool valid = false;
                                       const int index = stored.toInt(&valid);
                                       if (!valid)
                                           return false;
                                       // The index is checked against the items present at this
                                       // moment; one out of range selects nothing.
                                       ZoIPAddress->setCurrentIndex(
                                           index >= 0 && index < ZoIPAddress->count() ? index : -1);
                                       return true;
                                   }});
    JvFormStorage->addStoredValue({QStringLiteral("ZoIPAddress.Text"),
                                   [this] { return QVariant(ZoIPAddress->currentText()); },
                                   [this](const QVariant& stored) {
                                       if (!stored.canConvert<QString>())
                                           return false;
                                       ZoIPAddress->setEditText(stored.toString());
                                       return true;
                                   }});
    JvFormStorage->addStoredValue({QStringLiteral("VideoStandard.TopPanel"),
                                   [this] { return QVariant(VideoStandard->topPanel()); },
                                   [this](const QVariant& stored) {
                                       bool valid = false;
                                       const int panel = stored.toInt(&valid);
                                       // A panel the bar does not have is rejected, so the bar
                                       // keeps its current open panel.
                                       if (!valid || panel < 0 ||
                                           panel >= VideoStandard->panelCount())
                                           return false;
                                       VideoStandard->setTopPanel(panel);
                                       return true;
                                   }});
    JvFormStorage->addStoredValue({QStringLiteral("WebCopy.FTPPassive"),
                                   [this] { return QVariant(PassiveMode->isChecked()); },
                                   [this](const QVariant& stored) {
                                       const std::optional<bool> passive = storedBoolean(stored);
                                       // An empty result means the stored value could not be read
                                       // as a boolean, and the check box keeps its state.
                                       if (!passive)
                                           return false;
                                       PassiveMode->setChecked(*passive);
                                       return true;
                                   }});
}

} // namespace zo
