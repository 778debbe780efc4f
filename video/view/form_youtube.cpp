/*
 * Searches web videos by title and artist, lists the hits in a table and plays, books or imports
 * the chosen one. A search leaves its hits in the shared WebVideoSearch() state; the table model
 * keeps only a row count and reads titles, ids and pictures from there, so Fill must follow a
 * change of that list. The table's current row drives the actions: its text is read through the
 * model and written to the current or next song slot. Because the hits, the filter and the last
 * row live outside the window, a new window shows the previous search again without running it.
 */
#include "video/view/form_youtube.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/text_encodings.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "platform/os/open_url.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/song_labels.h"
#include "songs/song_road.h"
#include "songs/web_video_search.h"
#include "video/web_video.h"

namespace tb::video {
namespace {

// At 15 twips to the pixel, 1430 / 15 is 95.3, cut to 95.
constexpr int kRowHeight = 95;  // 1430 twips
constexpr int kPictureColumnWidth = 165;
constexpr int kTitleLength = 64;
const char* const kSearchMore = "Search more...";

// Cuts by QString's UTF-16 units, not by bytes: 64 accented letters of two bytes each are kept
// whole, though they take 128 bytes in UTF-8.
std::string Utf8Left64(const std::string& text) { return QString::fromStdString(text).left(kTitleLength).toStdString(); }

QString Html(const std::string& text) { return QString::fromStdString(DecodeHtmlEntities(text)); }

// A captioned control (a label, a button, a radio box) made at its place.
template <typename Control>
Control* Placed(QWidget* parent, const QString& caption, QRect at) {
  // The parent owns the control and deletes it with itself, so the returned pointer is never
  // deleted by hand.
  auto* control = new Control(caption, parent);
  control->setGeometry(at);
  return control;
}

}  // namespace

// A table has no child rows, hence 0 under a valid parent. With 20 hits and the extra row the
// count is 21, and the extra row has index 20.
int WebVideoResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : results_ + (searchMore_ ? 1 : 0);
}

int WebVideoResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

// Hits take the rows 0 to results_ - 1, so the extra row's index equals results_. The flag is
// tested too, because without the extra row that index lies past the end.
bool WebVideoResultsModel::IsSearchMoreRow(int row) const { return searchMore_ && row == results_; }

// Accepts a row out of range, such as the -1 CurrentRow gives when nothing is selected, and
// answers with an empty text. The handlers rely on this to tell a row without a video: the extra
// row too has an empty id in column 1.
std::string WebVideoResultsModel::Text(int row, int column) const {
  if (row < 0 || row >= rowCount()) return "";
  if (IsSearchMoreRow(row)) return column == 2 ? kSearchMore : "";
  const WebVideoResult& r = WebVideoSearch().results[size_t(row)];
  switch (column) {
    case 1: return r.videoId;
    case 2: return DecodeHtmlEntities(r.title);
    case 3: return DecodeHtmlEntities(r.description);
    default: return "";
  }
}

QVariant WebVideoResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  if (IsSearchMoreRow(row)) {
    if (column != 2) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kSearchMore);
    if (role == Qt::ForegroundRole) return QColor(0, 0, 255);
    if (role == Qt::FontRole) {
      QFont f;
      f.setPointSize(12);
      f.setBold(true);
      f.setUnderline(true);
      return f;
    }
    return {};
  }
  // The remaining rows index the shared list directly, so results_ must not exceed its size while
  // the view can still ask for data.
  const WebVideoResult& r = WebVideoSearch().results[size_t(row)];
  if (column == 0 && role == Qt::DecorationRole) return r.thumbnail;
  if (column == 0 && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (column == 2 && role == Qt::DisplayRole) return Html(r.title);
  if (column == 3 && role == Qt::DisplayRole) return Html(r.description);
  if (column == 1 && role == Qt::DisplayRole) return QString::fromStdString(r.videoId);
  if (column >= 2 && role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  if (column == 2 && role == Qt::FontRole) {
    QFont f;
    f.setPointSize(12);
    f.setBold(true);
    return f;
  }
  return {};
}

// No captions are given: the horizontal header serves as a thin strip and the vertical one is
// hidden.
QVariant WebVideoResultsModel::headerData(int, Qt::Orientation, int) const { return {}; }

// The reset makes the view drop its current row, so callers that need one select it again
// afterwards. The count is taken once here; hits added to the shared list later stay unseen until
// the next Fill.
void WebVideoResultsModel::Fill(bool searchMoreRow) {
  beginResetModel();
  results_ = int(WebVideoSearch().results.size());
  searchMore_ = searchMoreRow;
  endResetModel();
}

void WebVideoResultsModel::Clear() {
  beginResetModel();
  results_ = 0;
  searchMore_ = false;
  endResetModel();
}

FormYoutube::FormYoutube(QWidget* owner, ImportHook importHook) : QDialog(owner), importHook_(std::move(importHook)) {
  setWindowTitle(QTx("ytb_caption", "YouTube Video Songs"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // The window is still hidden, so Qt holds the resize event back until the show. By then the
  // table and labels that resizeEvent moves have been made.
  resize(900, 640);
  Placed<QLabel>(this, QTx("ytb_title_or_link", "Title or link"), {10, 8, 200, 18});
  TextSong = new QLineEdit(this);
  TextSong->setGeometry(10, 26, 330, 24);
  TextArtist = new QLineEdit(this);
  TextArtist->setGeometry(350, 26, 200, 24);
  CmdSearch = Placed<QPushButton>(this, QTx("ytb_search", "Search for VideoKaraoke"), {560, 24, 180, 28});
  CmdSearch->setToolTip(QTx("ytb_search_tip", "Search for a karaoke video on YouTube"));
  ButtonPlayLink = Placed<QPushButton>(this, QTx("ytb_play_link", "Play link"), {750, 24, 140, 28});
  LabelTipoFiltro = Placed<QLabel>(this, QTx("ytb_filter", "Filter"), {10, 58, 60, 20});
  CheckFilter[0] = Placed<QRadioButton>(this, QTx("ytb_filter_karaoke", "Karaoke"), {70, 58, 100, 20});
  CheckFilter[1] = Placed<QRadioButton>(this, QTx("ytb_filter_all", "All"), {170, 58, 80, 20});
  cmdPrenota = Placed<QPushButton>(this, QTx("ytb_book", "Book"), {560, 56, 100, 26});
  CmdImport = Placed<QPushButton>(this, QTx("ytb_import", "Import"), {670, 56, 100, 26});
  CmdImport->setToolTip(QTx("ytb_import_tip", "Import into Database"));
  LabelCurrent = Placed<QLabel>(this, "", {10, 86, 400, 20});
  Placed<QLabel>(this, QTx("ytb_audio_device", "Current Youtube audio device :"), {420, 86, 190, 20});
  LabelAudio = Placed<QLabel>(this, "", {610, 86, 280, 20});
  LabelAudio->setCursor(Qt::PointingHandCursor);
  Results = new WebVideoResultsModel(this);
  FlexYoutube = new QTableView(this);
  FlexYoutube->setModel(Results);
  FlexYoutube->setGeometry(10, 110, 880, 420);
  FlexYoutube->setSelectionBehavior(QAbstractItemView::SelectRows);
  FlexYoutube->setSelectionMode(QAbstractItemView::SingleSelection);
  FlexYoutube->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FlexYoutube->setIconSize({kPictureColumnWidth - 5, kRowHeight - 5});
  FlexYoutube->verticalHeader()->hide();
  FlexYoutube->verticalHeader()->setDefaultSectionSize(kRowHeight);
  FlexYoutube->horizontalHeader()->setFixedHeight(6);  // the fixed top row
  FlexYoutube->setWordWrap(true);
  FlexYoutube->installEventFilter(this);
  // The three notes are made with an empty rectangle; resizeEvent gives them their place under the
  // table.
  LabelInfo1 = Placed<QLabel>(this,
                         QTx("ytb_info1",
                             "The search is done on YouTube, all videos are read by a YouTube player. It is not possible to "
                             "save the files locally, it is not possible to make changes in tone, volume or any nature.  "
                             "Search, playback and Start / Stop functions are allowed \r\n The rights to the files are managed "
                             "by YouTube which could proceed to the removal and / or change of the terms of the service "
                             "without notice"),
                         {});
  LabelInfo1->setWordWrap(true);
  LabelInfo2 = Placed<QLabel>(this, QTx("ytb_info2", "For information on the contents and use of the files, see YouTube."), {});
  LabelInfo3 = Placed<QLabel>(
      this, QTx("ytb_info3", "The use of streaming YOUTUBE files is subject to acceptance of YOUTUBE'S TERMS OF SERVICE."), {});
  LabelInfo3->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter turns the mouse release on these two into a
  // click.
  for (QLabel* l : {LabelAudio, LabelInfo3}) l->installEventFilter(this);

  connect(TextSong, &QLineEdit::textChanged, this, &FormYoutube::TextSong_Change);
  connect(CmdSearch, &QPushButton::clicked, this, &FormYoutube::CmdSearch_Click);
  connect(ButtonPlayLink, &QPushButton::clicked, this, &FormYoutube::ButtonPlayLink_Click);
  connect(cmdPrenota, &QPushButton::clicked, this, &FormYoutube::cmdPrenota_Click);
  connect(CmdImport, &QPushButton::clicked, this, &FormYoutube::CmdImport_Click);
  // The clicked signal comes from the user's click and not from setChecked, so showEvent can set
  // the buttons without writing the choice back.
  for (int i = 0; i < 2; ++i) connect(CheckFilter[i], &QRadioButton::clicked, this, [this, i] { CheckFilter_Click(i); });
  connect(FlexYoutube, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (Results->IsSearchMoreRow(index.row())) SearchYoutube(true);
    else if (index.row() < int(WebVideoSearch().results.size())) PlayResultRow();
  });
  // setModel gives the view its selection model, so this connection has to come after it; another
  // setModel would bring a new selection model without the connection.
  connect(FlexYoutube->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowRowTitle(); });

  // Load of the window.
  if (!Ui().SongListLocked) emit midi::Events().HideFrameListRequested();
  LabelAudio->setText(QString::fromStdString(GetYoutubeAudioDeviceName()));
  // No textChanged has come yet, so the first state of the buttons is set by a direct call. The
  // empty text is too short for a search.
  TextSong_Change();
}

// The row is kept counted from 1, so no selection (-1) is stored as 0. The child table still
// exists here, since Qt deletes children only after this body has run.
FormYoutube::~FormYoutube() { WebVideoSearch().rememberedRow = CurrentRow() + 1; }

int FormYoutube::CurrentRow() const { return FlexYoutube->currentIndex().isValid() ? FlexYoutube->currentIndex().row() : -1; }

// Makes the row current on its visible title column and scrolls it to the top. The focus goes to
// the table so that Enter and Space act on the row at once. The title is shown by a direct call as
// well, because currentRowChanged stays silent when the row was already current.
void FormYoutube::SelectRow(int row) {
  FlexYoutube->selectRow(row);
  FlexYoutube->setCurrentIndex(Results->index(row, 2));
  FlexYoutube->scrollTo(Results->index(row, 0), QAbstractItemView::PositionAtTop);
  FlexYoutube->setFocus();
  ShowRowTitle();
}

void FormYoutube::ShowRowTitle() { LabelCurrent->setText(QString::fromStdString(Results->Text(CurrentRow(), 2))); }

void FormYoutube::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  WebVideoSearchState& s = WebVideoSearch();
  // Only the first show fills the table from the kept hits; a later show leaves rows and selection
  // as they are.
  if (!activated_) {
    activated_ = true;
    if (!s.results.empty()) {
      Results->Fill(false);
      // A remembered row outside 1 to the number of hits falls back to the first. With 20 hits,
      // leaving on the extra row stores 21, so the next window starts on row 1, index 0.
      const int row = s.rememberedRow > int(s.results.size()) || s.rememberedRow < 1 ? 1 : s.rememberedRow;
      SelectRow(row - 1);
    }
  }
  // Choice 1 checks the second button; any other value checks the first.
  CheckFilter[s.filterChoice == 1 ? 1 : 0]->setChecked(true);
}

void FormYoutube::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // At or below this size the last layout stays, which keeps the widths and heights computed below
  // positive.
  if (width() <= 400 || height() <= 266) return;  // 6000 by 4000 twips
  const int gridWidth = width() - FlexYoutube->x() - 14;
  // The 102 pixels hold the notes: 44 + 2 + 18 + 2 + 18 = 84, with 18 left beneath. In a window
  // 640 high the table at y 110 gets 428, and the first note starts at 538.
  FlexYoutube->resize(gridWidth, height() - FlexYoutube->y() - 102);
  const int under = FlexYoutube->y() + FlexYoutube->height();
  LabelInfo1->setGeometry(4, under, width() - 10, 44);
  LabelInfo2->setGeometry(4, LabelInfo1->y() + LabelInfo1->height() + 2, width() - 10, 18);
  LabelInfo3->setGeometry(4, LabelInfo2->y() + LabelInfo2->height() + 2, width() - 10, 18);
  // For a window 900 wide the table gets 876 and each text column (876 - 165) / 2 = 355. The last
  // one is 20 narrower, so 165 + 355 + 335 = 855 leaves 21 free, room for a scroll bar.
  const int column = (gridWidth - kPictureColumnWidth) / 2;
  FlexYoutube->setColumnWidth(0, kPictureColumnWidth);
  // The id column is hidden from the eye only; the handlers still read the video id from it
  // through Text.
  FlexYoutube->setColumnHidden(1, true);
  FlexYoutube->setColumnWidth(2, column);
  FlexYoutube->setColumnWidth(3, column - 20);
}

void FormYoutube::keyPressEvent(QKeyEvent* event) {
  QWidget* focus = focusWidget();
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    close();
    return;
  }
  // A line edit passes Enter on to the dialog. It is used up here, before QDialog could press a
  // default button of its own choice. TextSong_Change never enables both buttons; with both off,
  // as for a two-letter title, Enter does nothing.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (focus == TextSong || focus == TextArtist)) {
    if (CmdSearch->isEnabled()) CmdSearch->click();
    else if (ButtonPlayLink->isEnabled()) ButtonPlayLink->click();
    return;
  }
  if (key == Qt::Key_Backspace && focus != TextArtist && focus != TextSong) {
    TextSong->setFocus();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Sees the table's events before the table does. A key answered with true ends here, so the table
// does not act on it as well; the other events go on their normal way.
bool FormYoutube::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == LabelAudio) LabelAudio_Click();
    else if (watched == LabelInfo3) LabelInfo3_Click();
  } else if (watched == FlexYoutube && event->type() == QEvent::FocusIn) {
    ShowRowTitle();
  } else if (watched == FlexYoutube && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = CurrentRow();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (Results->IsSearchMoreRow(row)) SearchYoutube(true);
      else if (row >= 0 && !Results->Text(row, 1).empty()) PlayResultRow();
      return true;
    }
    if (key == Qt::Key_Space) {
      cmdPrenota_Click();
      return true;
    }
    if (key == Qt::Key_Backspace) {
      TextSong->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Keeps the two buttons exclusive: a link can be played but not searched, and other text needs at
// least three characters. "ab" leaves the search off, "abc" turns it on.
void FormYoutube::TextSong_Change() {
  const bool link = IsWebVideoLink(TextSong->text().toStdString());
  ButtonPlayLink->setEnabled(link);
  CmdSearch->setEnabled(!link && TextSong->text().size() > 2);
}

void FormYoutube::CheckFilter_Click(int index) {
  CheckFilter[index]->setChecked(true);
  CheckFilter[1 - index]->setChecked(false);
  // Kept in the shared search state, from which showEvent checks the button again.
  WebVideoSearch().filterChoice = index;
}

void FormYoutube::CmdSearch_Click() { SearchYoutube(false); }

// Runs a search and shows its hits. The button starts one with webOnly false, the "Search more..."
// row with true. The wait cursor is stacked by Qt, so an early return added here must restore it
// too.
void FormYoutube::SearchYoutube(bool webOnly) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Emptied before the search may change the shared list, so that a repaint meanwhile cannot read
  // hits by an old row count.
  Results->Clear();
  const std::string song = TextSong->text().toStdString();
  const std::string artist = TextArtist->text().toStdString();
  const bool found = RunWebVideoSearch(song, artist, webOnly);
  // Read after the search, which has to settle it first. It decides whether the "Search more..."
  // row is added and is also reported in the statistics.
  const bool internal = WebVideoSearch().listMatchesShown;
  if (found) {
    Results->Fill(internal);
    SelectRow(0);
  } else {
    DialogBox().Query(InterfaceTexts().GetOr("ytb_no_results", "No results or saturated or no connection. Please try again later"),
                      DialogBox().OKOnly(), "", 1);
  }
  // Sent whether or not the search found something.
  SendWebVideoStatistics(WebVideoStatisticsAddress("RIC", "-", "-", song, internal));
  QApplication::restoreOverrideCursor();
}

// Takes the title from the current song slot at the moment of the call; PlayResultRow therefore
// reports only after PlayYoutubeSong.
void FormYoutube::ReportPlay(const std::string& link, bool internal) {
  SendWebVideoStatistics(WebVideoStatisticsAddress("LAN", CurrentSongSlot().Title, link, TextSong->text().toStdString(), internal));
}

// Plays the current row, which must be a hit: the double click and Enter sort out the extra row
// before they call this. The row's texts are copied first, so they no longer depend on the table
// or the shared list once playing begins.
void FormYoutube::PlayResultRow() {
  const int row = CurrentRow();
  const std::string link = Results->Text(row, 1);
  const std::string title = Utf8Left64(Results->Text(row, 2));
  // The description column doubles as a mark: a row bearing exactly this text counts as internal
  // in the statistics.
  const bool internal = Results->Text(row, 3) == kInternalSearchText;
  SongEntry& song = CurrentSongSlot();
  song.Id = 0;
  song.Type = "YTB";
  SongSettings& s = CurrentSongSettings();
  // The performer comes from the artist box, not from the hit. Author and key are cleared so that
  // those of the song before do not stay with the video.
  s.Interpreter = TextArtist->text().toStdString();
  s.Author.clear();
  s.KeyText.clear();
  PlayYoutubeSong(link, title, "", false, false);
  ReportPlay(link, internal);
  close();
}

void FormYoutube::ButtonPlayLink_Click() {
  const std::optional<std::string> id = VideoIdFromLink(TextSong->text().toStdString());
  // The button's own link test does not ensure that an id can be taken out. Without one the window
  // stays open and the text can be corrected.
  if (!id) {
    DialogBox().QueryEx(this, InterfaceTexts().GetOr("ytb_bad_link", "Link not valid or not playable!"),
                        InterfaceTexts().GetOr("warning", "Warning!"), DialogBox().OKOnly(), 1, false);
    return;
  }
  // A typed link brings no title with it, so a fixed one is passed.
  PlayYoutubeSong(*id, "Youtube PLAY", "", false, false);
  emit WebEvents().ImportButtonFollowsFrame();
  close();
}

void FormYoutube::cmdPrenota_Click() {
  const int row = CurrentRow();
  const std::string link = Results->Text(row, 1);
  // No current row and the "Search more..." row both give an empty link, so Space or the button
  // does nothing there.
  if (link.size() < 2) return;
  SongEntry& next = NextSongSlot();
  // For a web video the File field carries the video id instead of a path.
  next.File = link;
  next.Id = 0;
  next.Type = "YTB";
  next.Title = Utf8Left64(Results->Text(row, 2));
  SongRoad().BookedKind = kWebVideoSong;
  // The caption shows the full title; only the slot's copy is cut to 64.
  emit midi::Events().CaptionChanged(midi::Caption::TitleNext, Results->Text(row, 2));
  SetSongTypeLabel("");
}

void FormYoutube::CmdImport_Click() {
  const int row = CurrentRow();
  const std::string title = Utf8Left64(Results->Text(row, 2));
  CurrentSongSlot().Title = title;
  SongSettings& s = CurrentSongSettings();
  s.Interpreter = TextArtist->text().toStdString();
  s.Author.clear();
  s.KeyText.clear();
  // The import window says "Select at least one song." for a row without a link.
  importHook_(this, Results->Text(row, 1), title, s.Interpreter);
  // The dialog was passed to the hook as its owner; once the hook returns it takes input again,
  // even if it was disabled meanwhile.
  setEnabled(true);
}

void FormYoutube::LabelAudio_Click() {
  const std::string mixer = os::FindProgramOnPath("pavucontrol");
  // A missing program and a failed start both lead to the same notice. The window closes in either
  // case.
  if (mixer.empty() || !os::StartDetachedProgram({mixer})) {
    emit midi::Events().NotificationShown(
        InterfaceTexts().GetOr("no_sound_settings", "The sound settings program (pavucontrol) is not installed."));
  }
  close();
}

void FormYoutube::LabelInfo3_Click() { OpenUrl(TermsAddress()); }

}  // namespace tb::video
