#include "songs/view/song_list_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songdb/set_list_moves.h"
#include "songdb/songdb_events.h"
#include "songs/booking_list.h"
#include "settings/song_list_layout.h"
#include "songs/set_list_names.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

// Twips of the layout in pixels, 15 to the pixel.
constexpr int kRowStep = 18;         // 270 twips
constexpr int kNameWidth = 177;      // 2655 twips
constexpr int kNameHeight = 19;      // 285 twips
constexpr int kBlockWidth = 420;
constexpr int kBlockHeight = 262;

constexpr std::array<const char*, 4> kBlockCaptions{"(total) NORMAL SONG LIST", "(total) SHIFT+  SONG LIST",
                                                    "(total) CONTROL+  SONG LIST",
                                                    "(total) SHIFT+CONTROL+  SONG LIST"};

QLabel* Label(QWidget* parent, const QString& text, const QRect& r) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  return l;
}

// A group name as the options file keeps it: no commas, no double quotes.
std::string GroupName(const QString& typed) {
  QString s = typed;
  s.replace(',', '-');
  s.remove('"');
  return s.toStdString();
}

}  // namespace

SongListManager::SongListManager(std::function<void()> namesSaved, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), namesSaved_(std::move(namesSaved)) {
  setObjectName("SongListManager");
  setWindowTitle("SongList Editor");
  setAttribute(Qt::WA_DeleteOnClose);
  QFont f("Calibri");
  f.setPixelSize(12);
  setFont(f);
  resize(2 * kBlockWidth + 24, 2 * kBlockHeight + 56);
  for (int g = 0; g < 4; ++g) MakeBlock(g);

  LabelDefaultOrder = Label(this, "DEFAULT ORDER", {12, 2 * kBlockHeight + 16, 100, 20});
  ComboDefaultOrder = new UComboBox(this);
  ComboDefaultOrder->setObjectName("ComboDefaultOrder");
  ComboDefaultOrder->setGeometry(112, 2 * kBlockHeight + 16, 150, 20);
  cmdOK = new KawButton("Save", this);
  cmdOK->setToolTip("Ok, apply this settings.");
  cmdOK->setGeometry(width() - 232, height() - 40, 100, 28);
  CMDAnnulla = new KawButton("Cancel", this);
  CMDAnnulla->setGeometry(width() - 120, height() - 40, 100, 28);
  connect(cmdOK, &KawButton::Click, this, &SongListManager::cmdOK_Click);
  connect(CMDAnnulla, &KawButton::Click, this, &SongListManager::CMDAnnulla_Click);
  qApp->installEventFilter(this);
  Form_Load();
}

SongListManager::~SongListManager() { Ui().SideWindowOpenFlag = false; }

void SongListManager::MakeBlock(int g) {
  const int left = 12 + (g / 2) * kBlockWidth, top = 8 + (g % 2) * kBlockHeight;
  Label(this, kBlockCaptions[size_t(g)], {left, top, 300, 16});
  Label(this, "NAME", {left + 28, top + 18, 100, 14});
  Label(this, "Stop - Mel.Off - Order", {left + 252, top + 18, 160, 14});
  for (int r = 0; r < 10; ++r) {
    const size_t i = size_t(g * 10 + r);
    const int y = top + 34 + r * kRowStep;
    Label(this, "F" + QString::number(r + 1), {left, y, 26, kNameHeight});
    NameSongList[i] = new QLineEdit("No song", this);
    NameSongList[i]->setGeometry(left + 28, y, kNameWidth, kNameHeight);
    LabeTotalSong[i] = Label(this, "(0)", {left + 28 + kNameWidth + 4, y, 40, kNameHeight});
    CheckStop[i] = new QCheckBox(this);
    CheckStop[i]->setGeometry(left + 256, y, 18, kNameHeight);
    CheckMelody[i] = new QCheckBox(this);
    CheckMelody[i]->setGeometry(left + 280, y, 18, kNameHeight);
    ComboListOrder[i] = new UComboBox(this);
    ComboListOrder[i]->setObjectName("ComboListOrder");
    ComboListOrder[i]->setGeometry(left + 302, y, 110, kNameHeight - 1);
  }
  const int under = top + 34 + 10 * kRowStep + 4;
  GROUP[size_t(g + 1)] = new QLineEdit(this);
  GROUP[size_t(g + 1)]->setGeometry(left + 28, under, kNameWidth, 20);
  int x = left + 212;
  const std::array<std::pair<const char*, void (SongListManager::*)(int)>, 5> buttons{
      {{"Stop+", &SongListManager::AllStop},
       {"Stop-", &SongListManager::resetStop},
       {"Mel+", &SongListManager::allMel},
       {"Mel-", &SongListManager::ResetMelody},
       {"Order", &SongListManager::ResetOrder}}};
  QFont small = font();
  small.setPixelSize(10);
  for (const auto& button : buttons) {
    const auto action = button.second;  // clang 14 captures no structured binding
    auto* b = new KawButton(button.first, this);
    b->setFont(small);
    b->setGeometry(x, under, 38, 20);
    connect(b, &KawButton::Click, this, [this, action, g] { (this->*action)(g); });
    x += 40;
  }
}

void SongListManager::Form_Load() {
  LabelDefaultOrder->hide();
  ComboDefaultOrder->hide();
  Ui().SideWindowOpenFlag = true;
  const SongListState& lists = SongLists();
  const QString defaultItem = QString::fromStdString(Tx("default", "DEFAULT"));
  CountSonglistItem();
  for (size_t i = 0; i < 40; ++i) {
    const size_t n = i + 1;
    NameSongList[i]->setText(QString::fromStdString(lists.SongListNames[n]));
    CheckMelody[i]->setChecked(lists.SongListMelodyOff[n]);
    CheckStop[i]->setChecked(lists.SongListStop[n]);
    LabeTotalSong[i]->setText("(" + QString::number(SongListCounts()[n]) + ")");
    UComboBox* combo = ComboListOrder[i];
    combo->RedrawStop();
    combo->CLEAR();
    combo->AddItem(defaultItem);
    for (const char* name : SortOrderNames()) combo->AddItem(name);
    const int code = lists.SongListOrderCode[n];
    combo->setListIndex(code < combo->ListCount() ? code : -1);
    combo->RedrawOn();
  }
  const ProgramSettings& s = Settings();
  GROUP[1]->setText(QString::fromStdString(s.SNormal));
  GROUP[2]->setText(QString::fromStdString(s.Sshift));
  GROUP[3]->setText(QString::fromStdString(s.SControl));
  GROUP[4]->setText(QString::fromStdString(s.SShCtrl));
  LabeTotalSong[9]->setText("(" + QString::number(Booking().F10Count) + ")");
  ComboDefaultOrder->CLEAR();
  for (const char* name : SortOrderNames()) ComboDefaultOrder->AddItem(name);
  ComboDefaultOrder->setText(QString::fromStdString(s.ListOrder));
}

void SongListManager::SetChecks(std::array<QCheckBox*, 40>& boxes, int g, bool on) {
  for (int i = 10 * g; i < 10 * g + 10; ++i) boxes[size_t(i)]->setChecked(on);
}
void SongListManager::AllStop(int g) { SetChecks(CheckStop, g, true); }
void SongListManager::resetStop(int g) { SetChecks(CheckStop, g, false); }
void SongListManager::allMel(int g) { SetChecks(CheckMelody, g, true); }
void SongListManager::ResetMelody(int g) { SetChecks(CheckMelody, g, false); }
void SongListManager::ResetOrder(int g) {
  for (int i = 10 * g; i < 10 * g + 10; ++i) ComboListOrder[size_t(i)]->setListIndex(0);
}

bool SongListManager::cmdOK_Click() {
  SongListState& lists = SongLists();
  const auto names = lists.SongListNames;
  const auto melodyOff = lists.SongListMelodyOff;
  const auto stop = lists.SongListStop;
  const auto order = lists.SongListOrderCode;
  for (size_t i = 0; i < 40; ++i) {
    const size_t n = i + 1;
    lists.SongListNames[n] = NameSongList[i]->text().trimmed().toStdString();
    lists.SongListMelodyOff[n] = CheckMelody[i]->isChecked();
    lists.SongListStop[n] = CheckStop[i]->isChecked();
    lists.SongListOrderCode[n] = static_cast<uint8_t>(ComboListOrder[i]->ListIndex());
  }
  try {
    SaveSongListName();
  } catch (const std::exception& e) {
    // The table is as it was: so are the lists in memory, and the edits stay on screen.
    lists.SongListNames = names;
    lists.SongListMelodyOff = melodyOff;
    lists.SongListStop = stop;
    lists.SongListOrderCode = order;
    DialogBox().QueryEx(this, std::string("The song lists were not saved:\r\n") + e.what(), "Error!",
                        DialogBox().OKOnly(), 0, false);
    return false;
  }
  ProgramSettings& s = Settings();
  s.ListOrder = ComboDefaultOrder->Text().toStdString();
  s.SNormal = GroupName(GROUP[1]->text());
  s.Sshift = GroupName(GROUP[2]->text());
  s.SControl = GroupName(GROUP[3]->text());
  s.SShCtrl = GroupName(GROUP[4]->text());
  SaveOptions();
  const auto* database = static_cast<QWidget*>(static_cast<void*>(Ui().DatabaseWindowHandle));
  if (database && database->isVisible()) emit songdb::Events().CombosFillRequested(false);
  namesSaved_();
  close();
  return true;
}

void SongListManager::CMDAnnulla_Click() { close(); }

bool SongListManager::eventFilter(QObject* watched, QEvent* e) {
  // The window takes Esc ahead of its controls, but a sort-order list keeps its own.
  if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  for (QObject* o = QApplication::focusWidget(); o && o != this; o = o->parent()) {
    if (o->objectName().contains("combo", Qt::CaseInsensitive)) return false;
  }
  CMDAnnulla_Click();
  return true;
}

}  // namespace tb
