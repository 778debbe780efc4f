#include "songs/view/search_ctl.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

#include "controls/kaw_button.h"
#include "controls/options_controls.h"
#include "controls/u_combo_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"

namespace tb {

TempoBounds SearchTempoBounds(std::string_view text) {
  std::string_view low = text, high = text;
  if (const size_t dash = text.find('-'); dash != std::string_view::npos) {
    low = text.substr(0, dash);
    high = text.substr(dash + 1);
    high = high.substr(0, high.find('-'));
  }
  // Halves to the even neighbour, as the default rounding mode does.
  const double min = std::nearbyint(LeadingNumber(low)), max = std::nearbyint(LeadingNumber(high));
  constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  if (min < kLow || min > kHigh || max < kLow || max > kHigh) return {};
  return {static_cast<int32_t>(min), static_cast<int32_t>(max)};
}

namespace {

constexpr uint32_t kPanelBack = 0x202020;
constexpr uint32_t kFocusedBack = 0x000000;
constexpr uint32_t kIdleBack = 0x808080;

struct ButtonLook {
  const char* slot;
  const char* caption;
  const char* tip;
  int width;
};
// In the order of the Search methods.
constexpr std::array<ButtonLook, SearchCtl::kMethods> kButtons{{
    {"all_caps", "ALL", "[Ctrl + A]", 30},
    {"title", "Title", "", 36},
    {"", "Art", "[Ctrl + I]", 30},
    {"", "Aut", "[Ctrl + C]", 30},
    {"", "Title", "[Ctrl + T]", 34},
    {"", "ID", "[Ctrl + D]", 24},
    {"", "Tempo", "Ex : 100-120 [Ctrl + B]", 40},
    {"", "Gen. Notes", "[Ctrl + G]", 60},
    {"", "\u2605", "[Ctrl + F]", 24},  // the favourite mark's picture
}};
// The buttons that only a set list or the whole database can serve; vbkGenre apart.
constexpr std::array<SearchCtl::Method, 6> kDatabaseOnly{SearchCtl::kInterpreter, SearchCtl::kAuthor, SearchCtl::kTitle,
                                                         SearchCtl::kId,          SearchCtl::kTempo,  SearchCtl::kAll};

QLabel* MakeLabel(QWidget* parent, const QRect& r, const QString& text, uint32_t colour = 0xFFFFFF) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
  l->setPalette(p);
  return l;
}

bool OutsideDatabase(uint8_t slot) { return slot == 10 || slot == 41 || slot == 42 || slot == 44 || slot == 45; }

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace

SearchCtl::SearchCtl(SearchPanelHooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  resize(640, kHeight);
  setAutoFillBackground(true);
  QPalette back = palette();
  back.setColor(QPalette::Window, QColor::fromRgb(kPanelBack));
  back.setColor(QPalette::WindowText, Qt::white);
  setPalette(back);
  QFont f("Calibri");
  f.setPixelSize(11);
  setFont(f);

  FrameSearch = new QGroupBox(this);
  FrameSearch->setGeometry(0, 0, 640, 38);
  FrameSearch->setFlat(true);
  labelStitle = MakeLabel(this, {4, 1, 92, 13}, QString::fromStdString(Tx("search", "Search")));
  LabelText = MakeLabel(this, {100, 1, 86, 13}, QString::fromStdString(Tx("research_text", "Research text")));
  LabelNoMatch = MakeLabel(this, {200, 1, 120, 13}, QString::fromStdString(Tx("no_result", "NO RESULT !")), 0xFF4040);
  LabelNoMatch->hide();
  LabelTotalSong = MakeLabel(this, {400, 1, 80, 13}, QString::fromStdString(Tx("totals_listed", "Totals listed")));
  LabelTot = MakeLabel(this, {480, 1, 100, 13}, "0/ 0");
  LabelWhereSong = MakeLabel(this, {584, 1, 54, 13}, "[..]", 0x80FF80);

  Text1 = new QLineEdit(this);
  Text1->setGeometry(4, 15, 120, 20);
  Text1->installEventFilter(this);
  SetText1Colours(false);
  Image1 = MakeLabel(this, {126, 15, 10, 20}, "?", 0xC0C0C0);
  Image1->setToolTip("% at start = initial start , * in middle = skip middle");

  ComboType = new UComboBox(this);
  ComboType->setGeometry(138, 15, 58, 20);
  CheckAllDB = new QCheckBox(QString::fromStdString(Tx("all_song_lists", "All song lists")), this);
  CheckAllDB->setGeometry(200, 15, 92, 20);
  CheckAllDB->setToolTip("[Shift + F11]");
  CheckAllDB->installEventFilter(this);
  connect(CheckAllDB, &QCheckBox::clicked, this, [this] {
    if (checkReleasedByMouse_) CheckAllDB_MouseUp();
    checkReleasedByMouse_ = false;
  });

  // The in-list title search first, then the database searches.
  int x = 296;
  for (Method m : {kInList, kInterpreter, kAuthor, kTitle, kId, kAll, kTempo, kGenre, kFavourite}) {
    const ButtonLook& look = kButtons[m];
    const QString caption = QString::fromStdString(*look.slot ? Tx(look.slot, look.caption) : look.caption);
    auto* b = new KawButton(caption, this);
    b->setGeometry(x, 15, look.width, 20);
    if (*look.tip) b->setToolTip(look.tip);
    connect(b, &KawButton::Click, this, [this, m] { Search(m); });
    Buttons[m] = b;
    x += look.width + 3;
  }

  typeFilters_ = {"", "'MID','KAR'", "'MP3','CDG','WAV','WMA'", "'MPG','AVI','FLV','MP4','WMV'"};
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, &SearchCtl::Timer1_Timer);
  QWidget::hide();
}

void SearchCtl::setSongList(uint8_t SONGLISTREF) {
  const uint8_t slot = SONGLISTREF;
  labelStitle->setText(QString::fromStdString(Tx("search", "Search") + " in F" + std::to_string(slot)));
  if (slot == 43) FrameSearch->setTitle(QString::fromStdString(Tx("search", "Search") + " in " +
                                                                Tx("the_whole_database", "The whole database")));
  if (slot != songList_) {
    totalCount_ = CountListedFiles();
    ShowCounter(totalCount_);
    LabelNoMatch->hide();
  }
  songList_ = slot;
  const bool database = !OutsideDatabase(slot);
  for (Method m : kDatabaseOnly) Buttons[m]->setEnabled(database);
  Buttons[kGenre]->setEnabled(slot != 41 && slot != 42 && slot != 44 && slot != 45);
  ComboType->setVisible(database);
}

void SearchCtl::Search(uint8_t Method) {
  if (Method >= kMethods) return;
  if (Method == kInList) {
    FindInList();
  } else if (Method == kGenre && songList_ == 10) {
    BookedGenreSearch();
  } else {
    DatabaseSearch(static_cast<SearchCtl::Method>(Method));
  }
}

void SearchCtl::NO_RESULT() { LabelNoMatch->show(); }

void SearchCtl::ShowCounter(int32_t found) {
  LabelTot->setText(QString::number(found) + " / " + QString::number(totalCount_));
}

void SearchCtl::DatabaseSearch(Method method) {
  // The filler refuses a run while another reads; the button stays off meanwhile.
  KawButton* button = Buttons[method];
  const bool pointer = method == kAll || method == kFavourite;
  if (pointer && hooks_.setBusyPointer) hooks_.setBusyPointer(true);
  SongGridModel& grid = FilesGrid();
  grid.SetRedraw(false);
  button->setEnabled(false);
  LabelNoMatch->hide();

  // The filler binds every value: the text goes as typed, apostrophes and all.
  const std::string text = Utf8(Text1->text());
  const int32_t index = std::max(ComboType->ListIndex(), 0);
  SetListSearch search;
  search.types = typeFilters_[size_t(index)];
  switch (method) {
    case kInterpreter: search.interpreter = text; break;
    case kAuthor: search.author = text; break;
    case kTitle: search.title = text; break;
    case kGenre: search.genre = text; break;
    case kId: {
      const double id = std::floor(LeadingNumber(text));
      search.id = std::to_string(id >= 0 && id <= std::numeric_limits<int32_t>::max() ? int64_t(id) : 0);
      search.types.clear();
      break;
    }
    case kTempo: {
      const TempoBounds b = SearchTempoBounds(text);
      search.minimumTempo = b.minimum;
      search.maximumTempo = b.maximum;
      break;
    }
    case kFavourite: search.karaoke = "*F*"; break;
    default: break;
  }
  const bool ran = AggiornaFilesDaDB(songList_, search);
  if (method == kId) ComboType->setListIndex(0);
  SongListState& lists = SongLists();
  grid.SetBackColorSel(std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0));
  grid.SetRedraw(true);
  if (ran) {
    grid.SetFocus();
    if (lists.ListEmptyFlag) LabelNoMatch->show();
    ShowCounter(CountListedFiles());
    lists.ShownListNumber = lists.GridEntries.At(0, 0).ListNumber;
    lists.MissingFileCheckPending = true;
  }
  button->setEnabled(true);
  if (pointer && hooks_.setBusyPointer) hooks_.setBusyPointer(false);
}

void SearchCtl::BookedGenreSearch() {
  LabelNoMatch->hide();
  Buttons[kGenre]->setEnabled(false);
  if (!hooks_.findInList(Utf8(Text1->text()), true)) NO_RESULT();
  ShowCounter(CountListedFiles());
  Buttons[kGenre]->setEnabled(true);
}

void SearchCtl::FindInList() {
  if (!hooks_.findInList(Utf8(Text1->text()), false)) NO_RESULT();
}

void SearchCtl::CheckAllDB_MouseUp() {
  const bool checked = CheckAllDB->isChecked();
  if (checked) {
    hooks_.openSongList(43);
    ComboType->setListIndex(0);
  }
  Settings().defsearchall = checked;
  SaveOptions();
}

void SearchCtl::SetText1Colours(bool focused) {
  QPalette p = Text1->palette();
  p.setColor(QPalette::Base, QColor::fromRgb(focused ? kFocusedBack : kIdleBack));
  p.setColor(QPalette::Text, Qt::white);
  Text1->setPalette(p);
}

bool SearchCtl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == CheckAllDB) {
    if (e->type() == QEvent::MouseButtonRelease) checkReleasedByMouse_ = true;
    return false;
  }
  switch (e->type()) {
    case QEvent::FocusIn:
      active_ = true;
      SetText1Colours(true);
      break;
    case QEvent::FocusOut:
      active_ = false;
      SetText1Colours(false);
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FindInList();
        return true;
      }
      if (key == Qt::Key_Escape) return true;
      break;
    }
    default: break;
  }
  return false;
}

void SearchCtl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  const uint8_t current = SongLists().CurrentSlot;
  const bool outside = OutsideDatabase(current);
  CheckAllDB->setChecked(!outside && Settings().defsearchall);
  CheckAllDB->setEnabled(!outside);
  ComboType->CLEAR();
  for (const char* item : {"", "Midi", "Audio", "Video"})
    ComboType->AddItem(QString::fromStdString(*item ? std::string(item) : Tx("all", "All")));
  ComboType->setListIndex(0);
  if (CheckAllDB->isChecked()) {
    hooks_.openSongList(43);
    ComboType->setListIndex(0);
  }
  totalCount_ = CountListedFiles();
  ShowCounter(totalCount_);
  Text1->setFocus();
  Text1->setSelection(0, 32);
  LabelWhereSong->clear();
  Timer1.start();
}

// The pad beside the list takes its place again once the panel is gone.
void SearchCtl::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (Ui().MainWindowLoaded) hooks_.panelHidden();
}

void SearchCtl::Timer1_Timer() {
  if (!Ui().MainWindowLoaded) return;
  if (!hooks_.listFrameVisible()) hide();
  if (isVisible()) LabelWhereSong->setText("[F " + QString::number(SongLists().ShownListNumber) + "]");
}

}  // namespace tb
