// The database window's preview panel: the current row's fields and picture, the fields'
// write-back, and the row's song played, paused, moved and stopped.
#include "songdb/view/database_preview.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "audio/audio_transport.h"
#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "platform/dao/field_value_check.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "songdb/database_controls.h"
#include "songdb/song_state.h"
#include "songdb/view/database_window.h"
#include "songdb/view/database_window_part.h"
#include "songs/document_state.h"
#include "songs/generic_loader.h"
#include "video/video_transport.h"

namespace tb {
namespace {

using namespace dbw;
using namespace dbview;

QLineEdit* Field(QWidget* parent, const QString& caption, int x, int y, int w, const QString& initial) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(x, y, w, 16);
  auto* f = new QLineEdit(initial, parent);
  f->setGeometry(x, y + 16, w, 22);
  return f;
}

}  // namespace

DatabasePreview::DatabasePreview(DataBaseW& window)
    : DatabaseWindowPart(window) {
  Frame2 = new QFrame(&window);
  Frame2->setObjectName("Frame2");
  Frame2->setFrameShape(QFrame::StyledPanel);
  QWidget* p = Frame2;
  (new QLabel("Preview", p))->setGeometry(6, 2, 200, 16);
  LabelTitle = Field(p, "Title - ID", 6, 20, 180, "No song");
  LabelID = new QLineEdit("0", p);
  LabelID->setGeometry(190, 36, 54, 22);
  LabelINFO = Field(p, "INFO", 6, 60, 60, "?");
  LabelPerc = Field(p, "File", 70, 60, 174, "");
  LabelVol = Field(p, "Vol", 6, 100, 50, "100");
  LabelTempo = Field(p, "Tempo", 60, 100, 50, "120");
  LabelTempoOr = Field(p, "/", 114, 100, 50, "120");
  LabelTone = Field(p, "Key", 168, 100, 40, "+0");
  LabelCH = Field(p, "CH - OFF", 6, 140, 238, "");
  for (QLineEdit* readOnly : {LabelID, LabelINFO, LabelPerc, LabelTempoOr}) readOnly->setReadOnly(true);
  ImageInfo = new QLabel(p);
  ImageInfo->setGeometry(6, 214, 238, 160);
  ImageInfo->setScaledContents(true);
  LabelImageErr = new QLabel("Image err", p);
  LabelImageErr->setGeometry(6, 378, 238, 32);
  LabelImageErr->setWordWrap(true);
  LabelImageErr->hide();
  int x = 6;
  for (auto [button, caption] : {std::pair{&vbkRw, "<<"}, {&vbkPlay, "Play"}, {&vbkPause, "||"}, {&vbkSTOP, "Stop"},
                                 {&vbkFF, ">>"}}) {
    *button = new KawButton(caption, p);
    (*button)->setGeometry(x, 184, 44, 24);
    x += 48;
  }
  connect(vbkPlay, &KawButton::Click, this, &DatabasePreview::vbkPlay_Click);
  connect(vbkPause, &KawButton::Click, this, &DatabasePreview::vbkPause_Click);
  connect(vbkFF, &KawButton::Click, this, &DatabasePreview::vbkFF_Click);
  connect(vbkRw, &KawButton::Click, this, &DatabasePreview::vbkRw_Click);
  connect(vbkSTOP, &KawButton::Click, this, &DatabasePreview::vbkSTOP_Click);
  for (auto [field, kind] : {std::pair{LabelTitle, PreviewField::Title}, {LabelVol, PreviewField::Volume},
                             {LabelTempo, PreviewField::TempoP}, {LabelTone, PreviewField::Transpose},
                             {LabelCH, PreviewField::ChOff}}) {
    connect(field, &QLineEdit::editingFinished, this, [this, f = field, k = kind] { PreviewField_Validate(f, k); });
    connect(qApp, &QApplication::focusChanged, field, [this, f = field](QWidget*, QWidget* now) {
      if (now == f) fieldOldText_ = S(f->text());
    });
  }
}

void DatabasePreview::Place(const QRect& at) { Frame2->setGeometry(at); }

void DatabasePreview::ShowRowInPreview() {
  const DatabaseGridModel& m = window_.Grid().Model();
  if (m.Row() <= 0) return;
  const int r = m.Row();
  for (auto [field, col] : {std::pair{LabelID, kColId}, {LabelTitle, kColTitle}, {LabelINFO, kColType},
                            {LabelTone, kColTranspose}, {LabelTempo, kColTempoP}, {LabelTempoOr, kColTempo},
                            {LabelCH, kColChOff}, {LabelVol, kColVolume}, {LabelPerc, kColFile}}) {
    field->setText(Q(m.TextMatrix(r, col)));
  }
  LabelImageErr->hide();
  const std::string media = m.TextMatrix(r, kColMedia);
  const std::string end = UpperLastThree(media);
  if (OneOf(end, {"MPG", "AVI", "FLV", "MP4", "WMV", "MP3", "WAV", "MID", "KAR", "WMA"})) return;
  if (end == "PDF") {
    ImageInfo->setPixmap(QPixmap::fromImage(InterfacePictures().pdfico));
    return;
  }
  if (media.empty()) {
    ImageInfo->clear();
    return;
  }
  QImage picture;
  if (!picture.load(Q(media))) {
    LabelImageErr->setText(Q(DbText("The image is not valid, we recommend removing it from the database.")));
    LabelImageErr->show();
    return;
  }
  ImageInfo->setPixmap(QPixmap::fromImage(picture));
}

void DatabasePreview::PreviewField_Validate(QLineEdit* field, PreviewField kind) {
  const std::string typed = S(field->text());
  if (typed == fieldOldText_) return;
  std::string shown;
  const std::optional<std::string> value =
      PreviewFieldValue(kind, typed, S(LabelINFO->text()), S(LabelTempoOr->text()), shown);
  if (!value) {
    field->setText(Q(fieldOldText_));
    return;
  }
  field->setText(Q(shown));
  try {
    const int64_t id = dao::Value(S(LabelID->text())).AsLong();
    if (!DbControls().Data1.HasDatabase()) DbControls().Data1.Refresh();
    auto db = DbControls().Data1.GetDatabase();
    const dao::Value v = kind == PreviewField::Title || kind == PreviewField::ChOff ? dao::Value(*value)
                                                                                   : dao::Value(LeadingNumber(*value));
    db->Execute(std::string("UPDATE Songs SET ") + PreviewFieldName(kind) + " = ?1 WHERE ID = ?2",
                {dao::CheckedFieldValue(db->TableDefs("Songs").Field(PreviewFieldName(kind)), v), dao::Value(id)});
  } catch (const std::exception&) {
    field->setText(Q(fieldOldText_));  // not stored: the field says so by showing the old value
    return;
  }
  fieldOldText_ = S(field->text());
}

void DatabasePreview::vbkPlay_Click() {
  vbkPlay->hide();
  const std::string path = S(LabelPerc->text());
  if (path.size() < 5) {
    vbkPlay->show();
    return;
  }
  const uint8_t autostart = Settings().Autostart;
  Settings().Autostart = 1;
  try {
    const std::string type = S(LabelINFO->text());
    CurrentSongSlot().Type = type;
    CurrentSongSlot().Id = static_cast<int32_t>(dao::Value(S(LabelID->text())).AsLong());
    // Text, pictures and PDF go to their own loaders; what no engine names plays as audio.
    const SongKind kind = MediaKindOfType(type);
    // A file that is not there or does not load starts nothing, nor is a start logged while
    // the log is off: the mark would take the next performance's line.
    Ui().PreviewStartPending = FileExists(path) && !Ui().RoyaltyLogOff;
    if (!LoadSongOfKind(path, type, kind == kNoSong ? kAudioSong : kind)) Ui().PreviewStartPending = false;
  } catch (const std::exception&) {
    Ui().PreviewStartPending = false;
    Settings().Autostart = autostart;
    vbkPlay->show();
    DialogBox().QueryEx(&window_, DbText("Error during preview for :") + path, DbText("Error!"), DialogBox().OKOnly(), 0,
                        false);
    return;
  }
  Settings().Autostart = autostart;
  vbkPlay->show();
}

void DatabasePreview::vbkPause_Click() {
  if (window_.PauseResume) window_.PauseResume();
}

namespace {

// Four quarter notes forward or back in the MIDI song, the clock stopped meanwhile.
void MoveMidiSong(int direction) {
  const bool running = PlaybackTimerRunning();
  if (running) StopPlaybackTimer();
  const SongSnapshot s = ReadSongSnapshot();
  const auto target = static_cast<int32_t>(std::lround(s.position + direction * 4 * s.quarter));
  if (direction > 0) ChaseToTime(target);
  else JumpToTime(target);
  if (running) StartPlaybackTimer();
}

}  // namespace

void DatabasePreview::vbkFF_Click() {
  switch (Song().SongKind) {
    case kMidiSong: MoveMidiSong(1); break;
    case kAudioSong: ForwardAudioSong(); break;
    case kVideoSong: video::VideoFastForward(); break;
    default: break;
  }
}

void DatabasePreview::vbkRw_Click() {
  switch (Song().SongKind) {
    case kMidiSong: MoveMidiSong(-1); break;
    case kAudioSong: RewindAudioSong(); break;
    case kVideoSong: video::VideoRewind(); break;
    default: break;
  }
}

void DatabasePreview::vbkSTOP_Click() { StopSong(); }

}  // namespace tb
