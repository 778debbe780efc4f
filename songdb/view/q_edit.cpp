#include "songdb/view/q_edit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <filesystem>

#include "audio/audio_file_length.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_services.h"
#include "settings/display_tables.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "songdb/database_path.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/quick_edit_record.h"
#include "songdb/song_settings.h"
#include "songs/booking_list.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

std::string LastThreeUpper(const QString& path) { return S(path.right(3).toUpper()); }

bool IsOneOf(const std::string& v, std::initializer_list<const char*> set) {
  for (const char* s : set)
    if (v == s) return true;
  return false;
}

// The song-file chooser's filter for a file of the same kind; empty: no chooser for this kind.
std::string SameKindFilter(const std::string& type) {
  if (IsOneOf(type, {"MID", "KAR", "IDI"}))
    return S(QTx("midi_sequence", "Midi Sequence")) + " (*.mid;*.kar)|*.mid;*.midi;*.kar|";
  if (type == "MP3") return "File MP3 (*.mp3)|*.mp3";
  if (type == "WAV") return "File WAV (*.wav)|*.wav";
  if (IsOneOf(type, {"MPG", "AVI", "FLV", "MP4", "WMV"}))
    return "File VIDEO (*.mpg;*.avi;*.flv;*.mp4;*.wmv)|*.mpg;*.avi;*.flv;*.mp4;*.wmv|";
  if (IsOneOf(type, {"TXT", "RTF"})) return "File TEXT/RTF (*.txt;*.rtf)|*.txt;*.rtf|";
  if (IsOneOf(type, {"BMP", "JPG", "GIF"})) return "File IMAGE (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|";
  if (type == "PDF") return "File PDF (*.pdf)|*.pdf|";
  return {};
}

std::shared_ptr<dao::Database> SongDatabase() { return dao::Database::Open(GetDatabasePath(true)); }

}  // namespace

QEdit::QEdit(QEditHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QTx("quick_edit", "Quick Edit"));
  Build();
  connect(&songs::Events(), &songs::SongsEvents::SideWindowsUnloadRequested, this, &QEdit::CloseWindow);
}

QEdit::~QEdit() { Ui().SideWindowOpenFlag = false; }

void QEdit::Build() {
  setFixedSize(620, 330);
  const auto caption = [this](const char* slot, const char* english, int x, int y) {
    auto* l = new QLabel(QTx(slot, english), this);
    l->setGeometry(x, y, 90, 22);
    return l;
  };
  const auto box = [this](int x, int y, int w) {
    auto* e = new QLineEdit(this);
    e->setGeometry(x, y, w, 24);
    e->installEventFilter(this);
    return e;
  };
  const auto button = [this](const QString& text, const QString& tip, int x, int y, int w) {
    auto* b = new KawButton(text, this);
    b->setGeometry(x, y, w, 26);
    b->setToolTip(tip);
    return b;
  };
  LabelID = new QLabel(this);
  LabelID->setGeometry(520, 6, 90, 20);
  LabelID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  caption("title", "Title", 10, 8);
  TextTitle = box(100, 6, 410);
  TextTitle->setText(QStringLiteral("No song"));
  LabelArtistCaption = caption("artist", "Artist", 10, 36);
  TextInterpreter = box(100, 34, 410);
  LabelAuthorCaption = caption("author", "Author", 10, 64);
  TextAuthor = box(100, 62, 410);
  caption("song_list", "Song list", 10, 92);
  ComboSongList = new UComboBox(this);
  ComboSongList->setGeometry(100, 90, 260, 24);
  caption("key", "Key", 370, 92);
  KeyCombo = new QComboBox(this);
  KeyCombo->setGeometry(410, 90, 100, 24);
  KeyCombo->setEditable(true);
  KeyCombo->setInsertPolicy(QComboBox::NoInsert);
  KeyCombo->lineEdit()->setMaxLength(4);
  TextF10Key = box(410, 90, 60);
  TextF10Key->hide();
  caption("gen_note", "Gen.Note", 10, 120);
  TextGenre = box(100, 118, 410);
  caption("file", "File:", 10, 150);
  LabelFile = new QLabel(QStringLiteral("C:\\ "), this);
  LabelFile->setGeometry(100, 150, 440, 20);
  ButtonSelFile[2] = button("...", QTx("browse", "Browse"), 550, 146, 30);
  const char* linkSlots[] = {"pdf_img", "textfile"};
  const char* linkCaptions[] = {"PDF/IMG:", "TEXTFILE:"};
  for (int i = 0; i < 2; ++i) {
    caption(linkSlots[i], linkCaptions[i], 10, 178 + 28 * i);
    LabelExfile[size_t(i)] = new QLabel(this);
    LabelExfile[size_t(i)]->setGeometry(100, 178 + 28 * i, 410, 20);
    ButtonSelFile[size_t(i)] = button("...", QTx("browse", "Browse"), 550, 174 + 28 * i, 30);
    CmdDelete[size_t(i)] = button("X", QTx("remove", "Remove"), 584, 174 + 28 * i, 26);
    ButtonSelFile[size_t(i)]->setEnabled(false);
    CmdDelete[size_t(i)]->setEnabled(false);
  }
  caption("kar", "Kar:", 10, 236);
  Imagekar = new QLabel(this);
  Imagekar->setGeometry(100, 232, 32, 28);
  caption("fav", "Fav:", 150, 236);
  ImageFav = new QLabel(this);
  ImageFav->setGeometry(200, 232, 32, 28);
  for (QLabel* l : {Imagekar, ImageFav}) l->installEventFilter(this);
  LabelMp3Plus = new QLabel(QStringLiteral("MP3+"), this);
  LabelMp3Plus->setGeometry(250, 236, 50, 20);
  LabelMp3Plus->hide();
  auto* durationCaption = new QLabel(QTx("file_duration", "File duration:"), this);
  durationCaption->setGeometry(320, 236, 110, 20);
  LabelDuration = new QLabel(QStringLiteral("00:00:000"), this);
  LabelDuration->setGeometry(430, 236, 100, 20);
  LabelDbSettings = new QLabel(QStringLiteral("Database Settings "), this);
  LabelDbSettings->setGeometry(100, 62, 410, 22);
  LabelDbSettings->hide();

  CmdOk = button(QTx("ok", "OK"), QTx("save_and_close", "Save and close"), 10, 290, 90);
  cmdMove = button({}, {}, 110, 290, 140);
  cmdDuplica = button({}, {}, 260, 290, 140);
  CommandDel = button(QStringLiteral("Del"), QTx("delete_item", "Delete item"), 410, 290, 50);
  CmdShell = button(QStringLiteral("Dir"), QTx("locate_file_on_disk", "Locate file on disk"), 470, 290, 50);
  CMDspostaEsc = button(QStringLiteral("Esc"), QTx("cancel", "Cancel"), 530, 290, 80);

  FrameDel = new QFrame(this);
  FrameDel->setGeometry(150, 110, 320, 90);
  FrameDel->setFrameShape(QFrame::Box);
  FrameDel->setAutoFillBackground(true);
  LabelMsg = new QLabel(FrameDel);
  LabelMsg->setGeometry(10, 8, 300, 30);
  LabelMsg->setAlignment(Qt::AlignCenter);
  BtYes = new KawButton(QString(), FrameDel);
  BtYes->setGeometry(60, 48, 90, 28);
  BtNo = new KawButton(QString(), FrameDel);
  BtNo->setGeometry(170, 48, 90, 28);

  connect(CmdOk, &KawButton::Click, this, &QEdit::cmdOK_Click);
  connect(cmdMove, &KawButton::Click, this, &QEdit::cmdOK_Click);
  connect(cmdDuplica, &KawButton::Click, this, &QEdit::cmdDuplica_Click);
  connect(CommandDel, &KawButton::Click, FrameDel, &QWidget::show);
  connect(BtNo, &KawButton::Click, FrameDel, &QWidget::hide);
  connect(BtYes, &KawButton::Click, this, &QEdit::BtYes_Click);
  connect(CMDspostaEsc, &KawButton::Click, this, &QEdit::CloseWindow);
  connect(CmdShell, &KawButton::Click, this, [this] {
    if (hooks_.showFileInExplorer) hooks_.showFileInExplorer(S(LabelFile->text()));
  });
  for (int i = 0; i < 3; ++i)
    connect(ButtonSelFile[size_t(i)], &KawButton::Click, this, [this, i] { ButtonSelFile_Click(i); });
  for (int i = 0; i < 2; ++i) connect(CmdDelete[size_t(i)], &KawButton::Click, this, [this, i] { CmdDelete_Click(i); });
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void QEdit::Form_Load() {
  ComboSongList->RedrawStop();
  ComboSongList->CLEAR();
  const auto& names = SongLists().SongListNames;
  const char* prefixes[] = {"F", "Shift+F", "Ctrl+F", "Shift+Ctrl+F"};
  for (int n = 1; n <= 40; ++n) {
    if (n == 10) {
      ComboSongList->AddItem(QStringLiteral("F10 - 10 (reserved)"));
      continue;
    }
    const int group = (n - 1) / 10, fkey = (n - 1) % 10 + 1;
    ComboSongList->AddItem(QString::fromUtf8(prefixes[group]) + QString::number(fkey) + QStringLiteral(" - ") +
                           QString::number(n) + QStringLiteral(" : ") + Q(names[size_t(n)]));
  }
  ComboSongList->RedrawOn();
  KeyCombo->setUpdatesEnabled(false);
  KeyCombo->clear();
  KeyCombo->addItem(QStringLiteral("-"));
  // Seven sharps down to seven flats, each major then its relative minor.
  for (int sharps = 7; sharps >= -7; --sharps)
    for (int mode = 0; mode < 2; ++mode) KeyCombo->addItem(Q(KeySignatureNames().Name(sharps & 0xFF, mode)));
  KeyCombo->setUpdatesEnabled(true);
  LabelMsg->setText(QTx("delete_song_from_database", "Delete the song from the database?"));
  BtYes->setCaption(QTx("yes", "YES"));
  BtNo->setCaption(QTx("no", "NO"));
  FrameDel->hide();
  cmdDuplica->setCaption(QTx("copy_to_list", "Copy to List ..."));
  cmdMove->setCaption(QTx("move_to_list", "Move to List ..."));
  cmdMove->setToolTip(cmdMove->Caption());
  ShowMarks();
  recordLoaded_ = false;
}

bool QEdit::F10Mode() const { return LabelID->text() == QStringLiteral("F10 Song"); }

int32_t QEdit::ShownListPosition() const { return ComboSongList->ListIndex() + 1; }

void QEdit::ShowMarks() {
  const InterfacePictureSet& p = InterfacePictures();
  Imagekar->setPixmap(QPixmap::fromImage(karaoke_ ? p.kar : p.Nokar));
  ImageFav->setPixmap(QPixmap::fromImage(favourite_ ? p.fav : p.fav_off));
}

void QEdit::Form_Activate() {
  Ui().SideWindowOpenFlag = true;
  FrameDel->hide();
  if (recordLoaded_) return;
  SongGridModel& grid = FilesGrid();
  if (SongLists().CurrentSlot == kBookingListSlot) {
    f10Index_ = grid.Row() + grid.Col() * Settings().RowsSlist;
    const FileEntry& e = Booking().F10List.at(size_t(std::clamp(f10Index_, 0, kF10Slots - 1)));
    LabelID->setText(QStringLiteral("F10 Song"));
    TextTitle->setText(Q(e.Title));
    LabelFile->setText(Q(e.FilePath));
    TextGenre->setText(Q(e.SecondText));
    TextF10Key->setText(QString::number(e.KeyNumber));
    ComboSongList->setListIndex(9);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboSongList, TextInterpreter, TextAuthor, KeyCombo, CommandDel,
                                                      cmdDuplica, cmdMove})
      w->hide();
    Imagekar->setEnabled(false);
    TextF10Key->show();
    if (e.SongID != 0) {
      TextF10Key->clear();
      TextF10Key->setStyleSheet(QStringLiteral("background-color: rgb(128, 0, 0); color: white;"));
      TextF10Key->setToolTip(QTx("disassociate", "EDIT = Disassociate from database parameters"));
      LabelDbSettings->setText(QTx("database_settings_id", "Database settings ID :") + QString::number(e.SongID));
      LabelDbSettings->show();
      LabelArtistCaption->hide();
      LabelAuthorCaption->hide();
    } else {
      LabelDbSettings->hide();
      TextF10Key->setToolTip(QTx("key_transpose", "Key transpose"));
    }
  } else {
    LabelID->setText(QString::number(Ui().QuickEditSongId));
    LoadSongRecord(Ui().QuickEditSongId);
    LabelDbSettings->hide();
    TextF10Key->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboSongList, TextInterpreter, TextGenre, TextAuthor, KeyCombo,
                                                      CommandDel, cmdDuplica, cmdMove, LabelArtistCaption,
                                                      LabelAuthorCaption})
      w->show();
    Imagekar->setEnabled(true);
    if (IsOneOf(LastThreeUpper(LabelFile->text()), {"MID", "IDI", "KAR", "MP3", "WAV"})) {
      ButtonSelFile[1]->setEnabled(true);
      CmdDelete[1]->setEnabled(true);
      const SongSettings& s = CurrentSongSettings();
      const bool linked = s.VideoPlays || s.SecondTrackLoaded;
      ButtonSelFile[0]->setEnabled(!linked);
      CmdDelete[0]->setEnabled(!linked);
    }
    if (LabelID->text() == QStringLiteral("0")) {
      CloseWindow();
      return;
    }
  }
  fileChosen_ = false;
  const int32_t length = GetAudioFileLength(S(LabelFile->text()));
  LabelDuration->setText(length == 0 ? QStringLiteral("N/A") : Q(FormatTimeString(length, true, false)));
  if (TextTitle->isVisibleTo(this) && TextTitle->isEnabled()) {
    TextTitle->setCursorPosition(TextTitle->text().size());
    TextTitle->setFocus();
  }
  recordLoaded_ = true;
}

void QEdit::LoadSongRecord(int64_t id) {
  TextAuthor->clear();
  TextInterpreter->clear();
  std::optional<QuickEditRecord> r;
  try {
    r = tb::LoadSongRecord(*SongDatabase(), id);
  } catch (const dao::DaoError& e) {
    DialogBox().QueryEx(this, e.what(), S(QTx("error", "Error!")), DialogBox().OKOnly(), 0, false);
  }
  if (!r) return;
  const auto take = [](QLineEdit* box, const std::string& v) {
    if (!v.empty()) box->setText(Q(v));
  };
  take(TextTitle, r->Title);
  take(TextAuthor, r->Author);
  take(TextInterpreter, r->Interpreter);
  take(TextGenre, r->Genre);
  if (!r->File.empty()) LabelFile->setText(Q(r->File));
  if (!r->Key.empty()) KeyCombo->setEditText(Q(r->Key));
  if (!r->Media.empty()) LabelExfile[0]->setText(Q(r->Media));
  if (!r->TextFile.empty()) LabelExfile[1]->setText(Q(r->TextFile));
  if (r->SongList > 0 && r->SongList <= 40) ComboSongList->setListIndex(r->SongList - 1);
  karaoke_ = r->Marks.Karaoke;
  favourite_ = r->Marks.Favourite;
  mp3Plus_ = r->Marks.Mp3Plus;
  LabelMp3Plus->setVisible(mp3Plus_);
  ShowMarks();
}

bool QEdit::SaveQuickEdit(uint8_t& list, int32_t& col, int32_t& row, int32_t& firstCol) {
  if (ShownListPosition() == kBookingListSlot && !F10Mode()) {
    DialogBox().QueryEx(MainWindow(), S(QTx("f10_reserved", "List F10 is reserved. ")) + "\n" +
                                          S(QTx("choose_another_list", " Choose another list")),
                        "Info", DialogBox().OKOnly(), 0, false);
    return false;
  }
  const SongGridModel& grid = FilesGrid();
  col = grid.Col();
  row = grid.Row();
  firstCol = grid.LeftCol();
  list = SongLists().CurrentSlot;
  if (F10Mode()) {
    FileEntry& e = Booking().F10List.at(size_t(std::clamp(f10Index_, 0, kF10Slots - 1)));
    e.Title = S(TextTitle->text());
    e.SecondText = S(TextGenre->text());
    e.KeyNumber = KeyTransposeValue(S(TextF10Key->text()));
    if (!TextF10Key->text().isEmpty()) {
      e.SongID = 0;
      e.ListNumber = kBookingListSlot;
    }
    aggiornaF10();
    return true;
  }
  QuickEditRecord r;
  r.Title = S(TextTitle->text());
  r.Interpreter = S(TextInterpreter->text());
  r.Author = S(TextAuthor->text());
  r.SongList = ShownListPosition();
  r.Marks = {karaoke_, favourite_, mp3Plus_};
  r.Key = S(KeyCombo->currentText());
  r.Genre = S(TextGenre->text());
  r.Media = S(LabelExfile[0]->text());
  r.TextFile = S(LabelExfile[1]->text());
  r.File = S(LabelFile->text());
  try {
    SaveQuickEditRecord(*SongDatabase(), LabelID->text().toLongLong(), r, fileChosen_);
  } catch (const dao::DaoError& e) {
    DialogBox().QueryEx(this, e.what(), S(QTx("error", "Error!")), DialogBox().OKOnly(), 0, false);
  }
  return true;
}

void QEdit::RefreshSongGridAndClose(uint8_t list, int32_t col, int32_t row, int32_t firstCol) {
  SongGridModel& grid = FilesGrid();
  const bool visible = hooks_.gridVisible && hooks_.gridVisible();
  if (visible) {
    SongLists().CurrentSlot = 0;
    if (hooks_.openSongList) hooks_.openSongList(list);
  }
  const int32_t cols = grid.Cols();
  grid.SetCurrentCell(row, col < cols ? col : col - 1);
  if (col > 1) grid.SetLeftCol(firstCol < cols ? firstCol : col - 1);
  CloseWindow();
}

void QEdit::cmdOK_Click() {
  uint8_t list = 0;
  int32_t col = 0, row = 0, firstCol = 0;
  if (!SaveQuickEdit(list, col, row, firstCol)) return;
  if (Settings().PushSlists) {
    DialogBox().QueryEx(MainWindow(), S(QTx("preloading_song_lists", "Pre-loading song lists ")) + ": " +
                                          S(QTx("valid_after_reboot", "The changes will be valid after reboot")),
                        S(QTx("warning", "Warning!")), DialogBox().OKOnly(), 0, false);
    CloseWindow();
    return;
  }
  RefreshSongGridAndClose(list, col, row, firstCol);
}

void QEdit::cmdDuplica_Click() {
  const int32_t position = ShownListPosition();
  const int64_t id = LabelID->text().toLongLong();
  if (position == kBookingListSlot || id < 1) return;
  const std::string text = S(QTx("duplicate_files", "Duplicate Files in the Database?")) + " " +
                           S(QTx("in", "in:")) + "\n" + S(ComboSongList->Text());
  if (DialogBox().QueryEx(this, text, S(QTx("warning", "Warning!")), DialogBox().YesNo(), 0, false) != 1) return;
  try {
    DuplicateSongRecord(*SongDatabase(), id, position);
  } catch (const dao::DaoError& e) {
    DialogBox().QueryEx(this, e.what(), S(QTx("error", "Error!")), DialogBox().OKOnly(), 0, false);
  }
  const SongGridModel& grid = FilesGrid();
  RefreshSongGridAndClose(SongLists().CurrentSlot, grid.Col(), grid.Row(), grid.LeftCol());
}

void QEdit::BtYes_Click() {
  try {
    DeleteSongRecord(*SongDatabase(), LabelID->text().toLongLong());
  } catch (const dao::DaoError& e) {
    DialogBox().QueryEx(this, e.what(), S(QTx("error", "Error!")), DialogBox().OKOnly(), 0, false);
  }
  const uint8_t shown = SongLists().CurrentSlot;
  SongLists().CurrentSlot = 0;
  if (hooks_.openSongList) hooks_.openSongList(shown);
  CloseWindow();
}

void QEdit::ButtonSelFile_Click(int index) {
  std::string filter, start;
  QLabel* target = index == 2 ? LabelFile : LabelExfile[size_t(index)];
  if (index == 0) {
    filter = S(QTx("supported_files", "Supported files")) + " (*.bmp;*.jpg;*.gif;*.pdf)|*.bmp;*.jpg;*.gif;*.pdf|" +
             S(QTx("supported_image_files", "Supported image files")) + " (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|" +
             "File PDF (*.pdf)|*.pdf|";
  } else if (index == 1) {
    filter = S(QTx("text_file", "Text file")) + " (*.txt;*.rtf)|*.txt;*.rtf|";
  } else {
    filter = SameKindFilter(LastThreeUpper(LabelFile->text()));
    if (filter.empty()) return;
  }
  const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(this, S(target->text()), filter);
  if (!chosen) return;
  if (index == 1) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(*chosen, ec);
    if (ec) return;
    if (!TextLinkAccepted(*chosen, size)) {
      DialogBox().QueryEx(this, S(QTx("too_long_text", "Too long text file! ")) + "\n" +
                                    S(QTx("maximum_size", " Maximum size 65535 characters")),
                          S(QTx("warning", "Warning!")), DialogBox().OKOnly(), 0, false);
      return;
    }
  }
  target->setText(Q(*chosen));
  if (index == 2) fileChosen_ = true;
}

void QEdit::CmdDelete_Click(int index) {
  if (DialogBox().QueryEx(this, S(QTx("delete_cell_contents", "Do I delete the contents in the cell?")),
                          S(QTx("warning", "Warning!")), DialogBox().YesNo(), 0, false) == 1)
    LabelExfile[size_t(index)]->clear();
}

void QEdit::ImageFav_DblClick() {
  favourite_ = !favourite_;
  ShowMarks();
}

void QEdit::Imagekar_DblClick() {
  karaoke_ = !karaoke_;
  ShowMarks();
}

void QEdit::TextF10Key_Validate() {
  const double v = dbw::LeadingNumber(S(TextF10Key->text()));
  if (v > 12) TextF10Key->setText(QStringLiteral("12"));
  if (v < -12) TextF10Key->setText(QStringLiteral("-12"));
}

void QEdit::CloseWindow() {
  Ui().SideWindowOpenFlag = false;
  UnloadForm(this);
}

bool QEdit::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      CloseWindow();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == TextF10Key) TextF10Key_Validate();
      cmdOK_Click();
      return true;
    }
  }
  if (e->type() == QEvent::MouseButtonDblClick && Imagekar->isEnabled() && watched == Imagekar) {
    Imagekar_DblClick();
    return true;
  }
  if (e->type() == QEvent::MouseButtonDblClick && watched == ImageFav) {
    ImageFav_DblClick();
    return true;
  }
  if (watched == TextF10Key && e->type() == QEvent::FocusIn) {
    TextF10Key->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
    LabelDbSettings->hide();
  }
  if (watched == TextF10Key && e->type() == QEvent::FocusOut) TextF10Key_Validate();
  return QWidget::eventFilter(watched, e);
}

void QEdit::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      Form_Activate();
    } else {
      FrameDel->hide();
      ResetKaraokeScreen();
    }
  }
  QWidget::changeEvent(e);
}

void QEdit::closeEvent(QCloseEvent* e) {
  Ui().SideWindowOpenFlag = false;
  QWidget::closeEvent(e);
}

}  // namespace tb
