#pragma once
#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "platform/os/open_url.h"

class QComboBox;
class QListWidget;
class QWidget;

namespace tb {

// The current language's text of slot as a window shows it; its English wording where the
// language lacks it.
QString QTx(std::string_view slot, std::string_view english);

// Registers the waiting window behind ShowWaiting (core/waiting_view.h); once at start-up.
void InstallWaitingView();

// The main window: the first loaded window of class Mainw, nullptr while there is none. Found by
// its class name, since the controls sit below the window they serve.
QWidget* MainWindow();
bool IsMainWindow(const QWidget* w);

// Hides a window at once and destroys it when the event loop runs next; from then on it no
// longer counts as loaded. The way a window unloads itself from its own handlers.
void UnloadForm(QWidget* form);

// Width in pixels of the text in dc's font (dc nullptr: the main window's). A text of 80
// characters or more is not measured: it counts as a full line, the main window's inner width.
int MeasureTextWidth(const QString& text, const QWidget* dc = nullptr);
// Height in pixels of the text in dc's font; 0 without a dc.
int MeasureTextHeight(const QString& text, const QWidget* dc);

// Adds one item with its item data; a number goes in as its C-locale text ("2.5", "5").
// A combo box whose insert policy is InsertAlphabetically keeps its items in order.
void ComboAddItem(QComboBox* combo, const QString& value, int itemData);
void ComboAddItem(QComboBox* combo, double value, int itemData);

// Inserts text with its item data at its sorted place and returns that index, or with resort
// sorts the box's own items in place and returns the last insertion index. Keys compare by
// item data, else by text (by character codes when caseSensitive), else as numbers; -1 when
// a numeric compare meets a text that is not a number (the items placed so far stay).
int ListAddItemSorted(QComboBox* box, const QString& text, int itemData, bool ascending,
                      bool byText, bool byItemData, bool caseSensitive, bool resort);
int ListAddItemSorted(QListWidget* box, const QString& text, int itemData, bool ascending,
                      bool byText, bool byItemData, bool caseSensitive, bool resort);

// 1 left, else 2 right, else 4 middle button held; 0 none.
int GetMouseButtons();

// How many loaded windows bear the name (their class name), without regard to case.
int CountLoadedForms(const QString& name);

// Hides or shows the main window's bars through the command the menus register.
void ToggleMainBars();
void SetMainBarsToggle(std::function<void()> toggle);

// The local socket a window of ours listens on in place of its window title: private to the
// user, under XDG_RUNTIME_DIR (else the temporary folder).
std::string CopyDataSocketPath(const std::string& windowTitle);

// Sends one setting to the webcam overlay program ("Tamboro Webcam"); false when it is not
// running or does not take the message within 10 ms. Texts are cut to 254 characters.
bool SendWebcamMessage(int code, const std::string& text);

using os::GetChromePath;
using os::OpenUrl;

}  // namespace tb
