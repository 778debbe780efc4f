/*
 * Builds and runs the editor window for the sixteen records that QuickIconTable() holds. Choosing
 * a row makes it the selected record and loads its fields into the shared controls on the right;
 * edits there go straight back to that record through change signals, while each code field writes
 * to its own row. Filling the controls from code raises the same signals, so the selected index
 * and the loading flag must be set before the controls are filled. Save writes the table to file
 * and, if that succeeds, calls the opener's callback; export and import move the whole set to and
 * from bank files.
 */
#include "app/form_quick_icons_edit.h"

#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

#include "controls/folder_picker.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "platform/forms/forms.h"
#include "settings/quick_icons.h"

namespace tb {
namespace {

constexpr const char* kFilter = "Tamboro QuickIcon Bank  (*.tqb)|*.tqb";
// Index of "Open Folder" in kFunctions, counted from 0. It must move with that entry, because the
// path controls are shown for this index alone.
constexpr int kOpenFolder = 18;
constexpr int kRowHeight = 22;

// The position of a name is the command number stored in a record, so the order must not change.
// The nullptr at index 29 marks the one name that is looked up through Tx at run time.
constexpr std::array<const char*, kLastQuickCommand + 1> kFunctions{
    "Performance mode", "MediaExplorer mode", "VudurUziduzu", "Tamboro Dj Mode", "Open CD Player",
    "Background Music", "Karaoke Monitor", "Database mode", "Edit mode", "Melodybar ON-OFF",
    "Piano view", "ChordBar in main window", "Volume increase", "Volume decrease", "Play", "Stop",
    "Page UP", "Page DOWN", "Open Folder", "MIX song", "FADE song", "Play next song",
    "Open History list", "Search In Songlist", "Medley creator", "Tamboro AI audio processor",
    "Open Songlist", "START/STOP Background songs", "Karaoke Subtitles ON/OFF", nullptr,
    "Web Monitor & Remote Control"};

QString FunctionName(size_t index) {
  const char* name = kFunctions[index];
  return QString::fromStdString(name ? name : Tx("create_mp3_2_tracks", "Create MP3+ (2 tracks)"));
}

// The colour is held with red in the lowest byte: 1971210 is 10 + 256 * 20 + 65536 * 30, shown as
// red 10, green 20, blue 30.
void SetSwatch(QFrame* swatch, int32_t bgr, bool selected) {
  swatch->setStyleSheet(QStringLiteral("background-color: %1; border: %2;")
                            .arg(forms::Bgr(uint32_t(bgr)).name(), selected ? "2px solid black" : "none"));
}

}  // namespace

// Counted from 0 and used unchecked as a table index, so it must stay within 0 to 15. The caption
// and path handlers read it at the moment of the edit.
int FormQuickIconsEdit::SelectedIcon = 0;

FormQuickIconsEdit::FormQuickIconsEdit(std::function<void()> saved, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), saved_(std::move(saved)) {
  setObjectName("FormQuickIconsEdit");
  setWindowTitle("Quick Icons Editor");
  // The window deletes itself once closed, so it has to be created with new and a pointer to it
  // must not be used after the close has been processed.
  setAttribute(Qt::WA_DeleteOnClose);
  QFont f("Calibri");
  f.setPixelSize(12);
  setFont(f);
  resize(560, 16 * kRowHeight + 20);
  ChooseColour = [this](const QColor& start) { return QColorDialog::getColor(start, this); };

  for (size_t i = 0; i < 16; ++i) {
    const int y = 10 + int(i) * kRowHeight;
    LabelNum[i] = new QLabel(QString::number(i + 1), this);
    LabelNum[i]->setGeometry(10, y, 24, 20);
    // Labels and frames have no click signal, so their mouse releases are picked up in
    // eventFilter.
    LabelNum[i]->installEventFilter(this);
    TextTag[i] = new QLineEdit(this);
    TextTag[i]->setGeometry(36, y, 44, 20);
    TextTag[i]->installEventFilter(this);
    // Writes to row i, whichever record is selected, and only when the edit is finished. The code
    // is then shown again as stored, cut or padded to three characters: "LONGER" becomes "LON" and
    // "X" becomes "X" with two spaces.
    connect(TextTag[i], &QLineEdit::editingFinished, this, [this, i] {
      QuickIconTable()[i].code = FixedLengthText(TextTag[i]->text().toStdString(), 3);
      TextTag[i]->setText(QString::fromStdString(QuickIconTable()[i].code));
    });
    ShapeIcon[i] = new QFrame(this);
    ShapeIcon[i]->setGeometry(86, y, 40, 20);
    ShapeIcon[i]->installEventFilter(this);
  }
  LabelSel = new QLabel(this);
  LabelSel->setGeometry(150, 10, 120, 20);
  QFont big = font();
  big.setPixelSize(18);
  big.setBold(true);
  LabelSel->setFont(big);
  ComboFunction = new UComboBox(this);
  ComboFunction->setGeometry(150, 40, 260, 22);
  TextDesc = new QLineEdit(this);
  TextDesc->setGeometry(150, 70, 260, 22);
  // The same length to which the change handler below cuts or pads the caption.
  TextDesc->setMaxLength(32);
  TextLong = new QLineEdit(this);
  TextLong->setGeometry(150, 100, 260, 22);
  CmdLoadPath = new KawButton("...", this);
  CmdLoadPath->setGeometry(414, 100, 30, 22);
  CmdDeletePath = new KawButton("X", this);
  CmdDeletePath->setGeometry(448, 100, 30, 22);
  auto button = [this](const char* caption, int x, int y) {
    auto* b = new KawButton(caption, this);
    b->setGeometry(x, y, 110, 28);
    return b;
  };
  ButtonReset = button("Reset", 150, 150);
  vbkExport = button("Export", 150, 190);
  vbkimport = button("Import", 270, 190);
  OK_save = button("Save", 150, height() - 40);
  Exit = button("Exit", 270, height() - 40);

  connect(ComboFunction, &UComboBox::Click, this, &FormQuickIconsEdit::ComboFunction_Click);
  connect(TextDesc, &QLineEdit::textChanged, this, [](const QString& text) {
    QuickIconTable()[size_t(SelectedIcon)].caption = FixedLengthText(text.toStdString(), 32);
  });
  connect(TextLong, &QLineEdit::textChanged, this,
          [](const QString& text) { QuickIconTable()[size_t(SelectedIcon)].argument = text.toStdString(); });
  connect(CmdLoadPath, &KawButton::Click, this, &FormQuickIconsEdit::CmdLoadPath_Click);
  // Clearing the field raises textChanged, which empties the record's argument too.
  connect(CmdDeletePath, &KawButton::Click, TextLong, &QLineEdit::clear);
  connect(ButtonReset, &KawButton::Click, this, &FormQuickIconsEdit::ButtonReset_Click);
  connect(OK_save, &KawButton::Click, this, &FormQuickIconsEdit::OK_save_Click);
  connect(Exit, &KawButton::Click, this, &FormQuickIconsEdit::Exit_Click);
  connect(vbkExport, &KawButton::Click, this, &FormQuickIconsEdit::vbkExport_Click);
  connect(vbkimport, &KawButton::Click, this, &FormQuickIconsEdit::vbkimport_Click);

  ComboFunction->RedrawStop();
  ComboFunction->CLEAR();
  // Items are added in table order, so that a list index is also the command number.
  for (size_t k = 0; k < kFunctions.size(); ++k) ComboFunction->AddItem(FunctionName(k));
  ComboFunction->RedrawOn();
  ShowQuickIconSelection(SelectedIcon);
  // Cleared only after the first record has been shown; from here on a Click of the list counts as
  // the user's choice and renames the caption.
  editorLoading_ = false;
}

void FormQuickIconsEdit::ShowQuickIconSelection(int n) {
  // Set before any control is filled: the setText calls below raise textChanged, whose handlers
  // write to SelectedIcon. Set later, the new record's caption and path would land in the record
  // selected before.
  SelectedIcon = n;
  const auto& table = QuickIconTable();
  for (size_t i = 0; i < 16; ++i) {
    const QuickIconRecord& r = table[i];
    const bool selected = int(i) == n;
    if (selected) {
      // Showing the record's command is no choice of the user: its caption stays.
      const bool loading = editorLoading_;
      // The earlier value is put back rather than false, since the constructor also calls this
      // method while its own loading phase is still on.
      editorLoading_ = true;
      ComboFunction->setListIndex(r.function);
      editorLoading_ = loading;
      // Called directly, so that the path controls suit the record even if setting the index
      // raised no Click.
      ShowPathControls();
      TextDesc->setText(QString::fromStdString(r.caption).trimmed());
      TextLong->setText(QString::fromStdString(r.argument).trimmed());
    }
    QPalette p = LabelNum[i]->palette();
    p.setColor(QPalette::WindowText, selected ? Qt::black : QColor(128, 128, 128));
    LabelNum[i]->setPalette(p);
    SetSwatch(ShapeIcon[i], table[i].colour, selected);
    TextTag[i]->setText(QString::fromStdString(table[i].code));
  }
  LabelSel->setText(QString::number(n + 1));
}

void FormQuickIconsEdit::ShowPathControls() {
  const bool folder = ComboFunction->ListIndex() == kOpenFolder;
  TextLong->setVisible(folder);
  CmdLoadPath->setVisible(folder);
  CmdDeletePath->setVisible(folder);
}

// Runs for the user's choice and for an index set from code. The path controls follow in both
// cases, but only a choice made outside loading is stored.
void FormQuickIconsEdit::ComboFunction_Click() {
  ShowPathControls();
  if (editorLoading_) return;
  const int index = ComboFunction->ListIndex();
  if (index < 0) return;
  QuickIconTable()[size_t(SelectedIcon)].function = uint8_t(index);
  // The caption is stored by way of textChanged: choosing index 18 puts "Open Folder" in the
  // field, and the handler writes it to the record padded to 32.
  TextDesc->setText(FunctionName(size_t(index)));
}

void FormQuickIconsEdit::ImageColor_Click(int i) {
  // Selects the row first, so that it is the marked one while the dialog is open and the swatch
  // can be redrawn below with its border.
  ShowQuickIconSelection(i);
  const QColor chosen = ChooseColour(forms::Bgr(uint32_t(QuickIconTable()[size_t(i)].colour)));
  if (!chosen.isValid()) return;
  QuickIconTable()[size_t(i)].colour = chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
  SetSwatch(ShapeIcon[size_t(i)], QuickIconTable()[size_t(i)].colour, true);
}

void FormQuickIconsEdit::CmdLoadPath_Click() {
  const std::string folder = BrowseForFolder(0, this);
  // An empty result leaves the path as it was, and so does a single character such as "/".
  // Otherwise textChanged stores the folder in the record.
  if (folder.size() > 1) TextLong->setText(QString::fromStdString(folder));
}

void FormQuickIconsEdit::ButtonReset_Click() {
  // Only the answer 1 goes on to the reset; any other leaves the table untouched.
  if (DialogBox().QueryEx(this, "Reset 'QUICK ICONS' ?", Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0,
                          false) != 1) {
    return;
  }
  SetDefaultQuickIcons();
  // The table was replaced behind the controls, so all rows and the selected record's fields are
  // read again.
  ShowQuickIconSelection(SelectedIcon);
}

void FormQuickIconsEdit::OK_save_Click() {
  // Closing only schedules the deletion for the event loop, so the members, saved_ among them, can
  // still be used below.
  close();
  try {
    SaveQuickIcons();
  } catch (const std::exception& e) {
    DialogBox().QueryEx(this, std::string("File not save error: ") + e.what(), "Warning!", DialogBox().OKOnly(), 0,
                        false);
    // Leaves before saved_, so the callback runs only after a successful write.
    return;
  }
  saved_();
}

// Neither writes the file nor calls saved_. Edits already made stay in the shared table.
void FormQuickIconsEdit::Exit_Click() { close(); }

void FormQuickIconsEdit::vbkExport_Click() {
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowSaveDialog(this, Paths().UserFolderPath + "/QuickIconBank", kFilter);
  if (!path) return;
  // The question is asked only for an existing file, and only the answer 1 lets the export go on.
  if (std::filesystem::exists(*path) &&
      DialogBox().Query("File already exists, overwrite the file?", DialogBox().YesNo(), "Warning!", 0) != 1) {
    return;
  }
  try {
    ExportQuickIconBank(*path);
  } catch (const std::exception& e) {
    DialogBox().QueryEx(this, std::string("File not save error: ") + e.what(), "Warning!", DialogBox().OKOnly(), 0,
                        false);
  }
}

void FormQuickIconsEdit::vbkimport_Click() {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(this, "", kFilter);
  if (!path) {
    DialogBox().Query(Tx("invalid_file", "* - Invalid file"), DialogBox().OKOnly(), "Warning!", 0);
    return;
  }
  // A damaged bank is refused whole: the set in use and its file stay.
  try {
    ImportQuickIconBank(*path);
  } catch (const std::exception& e) {
    DialogBox().Query(std::string("File not loaded error: ") + e.what(), DialogBox().OKOnly(), "Warning!", 0);
    return;
  }
  // Shows the imported set under the selection that was in use before.
  ShowQuickIconSelection(SelectedIcon);
  DialogBox().Query("Quick Icons loaded", DialogBox().OKOnly(), "", 0);
}

void FormQuickIconsEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) Exit_Click();
  else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) OK_save_Click();
  else QWidget::keyPressEvent(e);
}

// Acts on the release of any mouse button over a row's number, swatch or code field. It returns
// false throughout, so that the widget still gets the event itself.
bool FormQuickIconsEdit::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseButtonRelease) return false;
  for (int i = 0; i < 16; ++i) {
    if (watched == LabelNum[size_t(i)]) ShowQuickIconSelection(i);
    if (watched == ShapeIcon[size_t(i)]) ImageColor_Click(i);
    if (watched == TextTag[size_t(i)]) {
      ShowQuickIconSelection(i);
      // Comes after the selection, which sets the field's text anew and would drop the marking.
      // All three characters are marked, so typing replaces the code.
      TextTag[size_t(i)]->setSelection(0, 3);
    }
  }
  return false;
}

}  // namespace tb
