// The medley creator's track editing, its test play and the lyrics it shows.
#include "audio/view/form_medley.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "controls/ex_progress_bar.h"
#include "controls/mp3_exp_control.h"
#include "controls/placed_controls.h"
#include "controls/sound_editor_view.h"
#include "core/abort_requested.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/file_dialogs.h"
#include "core/interface_texts.h"
#include "core/text_conversions.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/karaoke_surface.h"
#include "midi/lyric_chord_state.h"
#include "platform/audioctl/audio_control.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songs/audio_song_load.h"

namespace tb {
namespace {

using forms::Twips;
using medley::kMedleyTracks;

constexpr uint32_t kCurrentTrackColour = 0x0000C0, kTrackColour = 0x242424;  // RGB(192, 0, 0), RGB(36, 36, 36)
constexpr uint32_t kLyricColour = 0xFEF8EB, kSungColour = 0x0000FF;        // RGB(235, 248, 254), red
constexpr int kPlaying = 1;

// The number that the text's leading characters spell, within [low, high].
int32_t LeadingNumber(const QString& text, int32_t low, int32_t high) {
  const std::string s = text.trimmed().toStdString();
  size_t n = 0;
  if (n < s.size() && (s[n] == '-' || s[n] == '+')) ++n;
  while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
  const long long v = n && std::isdigit(static_cast<unsigned char>(s[n - 1])) ? std::stoll(s.substr(0, std::min<size_t>(n, 12))) : 0;
  return int32_t(std::clamp<long long>(v, low, high));
}

}  // namespace

bool FormMedley::LoadIntoEditor(int track, const std::string& path, int32_t gainPercent, int32_t pitchSemitones) {
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(track)].get();
  e->CloseSound();
  PictureEd[size_t(track)]->SetWaveform({}, 0);
  // The analysis follows in the same job: the editor is still busy when its load reports.
  return e->Post([e, path, gainPercent, pitchSemitones] {
    if (e->Load(path) != soundedit::kDone) return;
    if (gainPercent != 0) e->ChangeVolume(0, -1, soundedit::SoundEditor::kAllChannels, float(gainPercent + 100));
    if (pitchSemitones != 0) e->ShiftPitch(0, -1, float(pitchSemitones));
    e->Analyse();
  });
}

void FormMedley::LoadTrackFile(int track) {
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(
      this, "", "Audio files MP3,Wav,Wma(*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma|");
  if (!path || path->empty()) return;
  State.CurrentTrack = track;
  medley::MedleyTrack& t = State.MedleyTracks[size_t(track)];
  t = medley::MedleyTrack{};
  t.TrackFilePath = *path;
  SetFadeSliders(0, 0);
  TextGain->setText("0");
  TextPitch->setText("0");
  LoadIntoEditor(track, *path, 0, 0);
}

void FormMedley::ButtonRemove_Click() {
  if (DialogBox().QueryEx(this, "Remove the file from mix?", Tx("info_title", "Info"), DialogBox().YesNo(), 0,
                          false) != 1)
    return;
  const int i = State.CurrentTrack;
  SetFadeSliders(0, 0);
  ActiveSoundEditor[size_t(i)]->CloseSound();
  PictureEd[size_t(i)]->SetWaveform({}, 0);
  medley::MedleyTrack& t = State.MedleyTracks[size_t(i)];
  t.TrackFilePath.clear();
  t.PartStartMs = t.PartEndMs = t.GainPercent = t.PitchSemitones = 0;
  ExProgWavAnalysis[size_t(i)]->hide();
}

void FormMedley::ButtonTrSel_Click(int index) {
  State.CurrentTrack = index;
  const medley::MedleyTrack& t = State.MedleyTracks[size_t(index)];
  const int32_t in = t.FadeInMs, out = t.FadeOutMs;
  SetFadeSliders(in, out);
  for (int i = 0; i < kMedleyTracks; ++i)
    if (i != index) ActiveSoundEditor[size_t(i)]->Stop();
  testPlay_->Stop();
  ShowCurrentTrack();
}

void FormMedley::ButtonSetStart_MouseDown() { SetRange(Position(), Part(State.CurrentTrack).end); }

void FormMedley::ButtonSetStop_Click() {
  const medley::TrackPart p = Part(State.CurrentTrack);
  const int32_t e = Position();
  if (p.start < e) SetRange(p.start, e);
}

void FormMedley::MovePoint(bool start, int32_t deltaMs) {
  medley::TrackPart p = Part(State.CurrentTrack);
  if (start)
    p.start = std::max(0, p.start + deltaMs);
  else
    p.end = std::max(p.start, p.end + deltaMs);
  SetRange(p.start, p.end);
}

void FormMedley::ButtonZoom_Click(int index) {
  SoundEditorView* v = PictureEd[size_t(State.CurrentTrack)];
  const medley::TrackPart p = Part(State.CurrentTrack);
  if (index == 0) v->ShowRange(0, -1);
  if (index == 1 || index == 2) {
    const int32_t from = std::max(0, (index == 1 ? p.start : p.end) - 5000);
    v->ShowRange(from, from + 10000);
  }
}

void FormMedley::SetFadeSliders(int32_t in, int32_t out) {
  SliderIN->setPos(in);
  SliderIN_Scroll(in);
  SliderOUT->setPos(out);
  SliderOUT_Scroll(out);
}

void FormMedley::SliderIN_Scroll(int value) {
  LabelIN->setText(QString::number(SliderIN->Pos()));
  State.MedleyTracks[size_t(State.CurrentTrack)].FadeInMs = value;
}

void FormMedley::SliderOUT_Scroll(int value) {
  LabelOUT->setText(QString::number(SliderOUT->Pos()));
  State.MedleyTracks[size_t(State.CurrentTrack)].FadeOutMs = value;
}

void FormMedley::TextGain_Validate() { TextGain->setText(QString::number(LeadingNumber(TextGain->text(), -50, 100))); }

void FormMedley::TextPitch_Validate() { TextPitch->setText(QString::number(LeadingNumber(TextPitch->text(), -6, 5))); }

void FormMedley::ButtonGain_Click() {
  ButtonGain->hide();
  const int32_t step = LeadingNumber(TextGain->text(), -50, 100);
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  // Bookkept once the editor has applied it (its end report).
  if (!e->Post([e, step] {
        if (e->ChangeVolume(0, -1, soundedit::SoundEditor::kAllChannels, float(100 + step)) == soundedit::kDone)
          e->Analyse();
      })) {
    ButtonGain->show();
    return;
  }
  State.GainStep(step);
  TextGain->setText("0");
}

void FormMedley::ButtonPitch_Click() {
  ButtonPitch->hide();
  const int32_t step = LeadingNumber(TextPitch->text(), -6, 5);
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  if (!e->Post([e, step] { e->ShiftPitch(0, -1, float(step)); })) {
    ButtonPitch->show();
    return;
  }
  State.PitchStep(step);
  TextPitch->setText("0");
}

void FormMedley::ButtonUndo_Click() {
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  ButtonUndo->hide();
  if (!e->Post([e] {
        if (e->Undo() == soundedit::kDone) e->Analyse();
      })) {
    ButtonUndo->show();
    return;
  }
  State.UndoSteps();
}

void FormMedley::ButtonUndoSel_Click() {
  medley::MedleyTrack& t = State.MedleyTracks[size_t(State.CurrentTrack)];
  t.PartStartMs = t.UndoStartMs;
  t.PartEndMs = t.UndoEndMs;
  SetRange(t.PartStartMs, t.PartEndMs);
  t.UndoStartMs = t.UndoEndMs = 0;
}

void FormMedley::ButtonTestStart_Click() {
  testPlay_->Stop();
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  if (e->LengthMs() <= 0) return;
  const medley::TrackPart p = Part(State.CurrentTrack);
  e->PlayRange(p.start, p.end);
  PrepareLyrics(p.start);
}

void FormMedley::ButtonTestEnd_Click() {
  testPlay_->Stop();
  soundedit::SoundEditor* e = ActiveSoundEditor[size_t(State.CurrentTrack)].get();
  if (e->LengthMs() <= 0) return;
  const int32_t end = std::max(5000, Part(State.CurrentTrack).end);
  e->PlayRange(end - 5000, end);
  PrepareLyrics(end - 5000);
}

void FormMedley::ButtonPlay_Click() {
  ActiveSoundEditor[size_t(State.CurrentTrack)]->Play();
  PrepareLyrics(0);
}

void FormMedley::ButtonPause_Click() { ActiveSoundEditor[size_t(State.CurrentTrack)]->Pause(); }

void FormMedley::ButtonStop_Click() {
  ActiveSoundEditor[size_t(State.CurrentTrack)]->Stop();
  SeekAudioLyrics(0);
}

void FormMedley::PrepareLyrics(int32_t fromMs) {
  medley::PrepareMedleyLyrics(State.MedleyTracks[size_t(State.CurrentTrack)].TrackFilePath, fromMs);
}

void FormMedley::CmdOptMidiMp3_Click() {
  MP3ExpControl1->resize(forms::Twips(MP3ExpControl::kShownWidthTwips), MP3ExpControl1->height());
  MP3ExpControl1->show();
  MP3ExpControl1->raise();
}

void FormMedley::Timer1_Timer() {
  const bool playing = testPlay_->Tick();
  ShowCurrentTrack();
  LabelTotDur->setText(QString::fromStdString(FormatTimeString(State.MedleyLengthMs, true, false)));
  if (Viz3od1->Status(State.TestPlayer) == kPlaying)
    LabelTiming->setText(QString::fromStdString(FormatTimeString(State.ElapsedMs, true, false)));
  if (playing) DrawLyrics();
  const medley::MedleyTrack& t = State.MedleyTracks[size_t(State.CurrentTrack)];
  const bool undoSel = t.UndoStartMs >= 1 && t.UndoEndMs >= 1;
  if (ButtonUndoSel->isEnabled() != undoSel) ButtonUndoSel->setEnabled(undoSel);
  for (int i = 0; i < kMedleyTracks; ++i) {
    const bool busy = ActiveSoundEditor[size_t(i)]->Busy();
    if (i == State.CurrentTrack && !busy) {
      ButtonGain->show();
      ButtonPitch->show();
      ButtonUndo->show();
    }
    PictureEd[size_t(i)]->SetCursorMs(ActiveSoundEditor[size_t(i)]->PositionMs());
  }
}

void FormMedley::ShowCurrentTrack() {
  const int current = State.CurrentTrack;
  const medley::MedleyTrack& t = State.MedleyTracks[size_t(current)];
  const auto show = [](QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
  };
  LabelTrack->setText(QString("AUDIO TRACK : %1").arg(current + 1));
  show(LabelFilename, QString::fromStdString(GetFileNameFromPath(t.TrackFilePath, true)));
  show(LabelStart, QString::number(t.PartStartMs));
  show(labelEnd, t.PartEndMs == -1 ? QString("End") : QString::number(t.PartEndMs));
  show(LabelEdgain, QString::number(t.GainPercent));
  show(LabelEdtone, QString::number(t.PitchSemitones));
  for (int i = 0; i < kMedleyTracks; ++i) {
    KawButton* b = ButtonTrSel[size_t(i)];
    const uint32_t colour = i == current ? kCurrentTrackColour : kTrackColour;
    if (b->FaceColor() != colour) b->setFaceColor(colour);
  }
  const int y = ButtonTrSel[size_t(current)]->y();
  if (FrameZoom->y() != y) FrameZoom->move(FrameZoom->x(), y);
  // The sliders show the fades of the part the test play has moved to.
  if (SliderIN->Pos() != t.FadeInMs || SliderOUT->Pos() != t.FadeOutMs) SetFadeSliders(t.FadeInMs, t.FadeOutMs);
}

void FormMedley::DrawLyrics() {
  const KaraokeLyrics& k = Lyrics();
  const std::string line = k.Line(k.AudioCurrentLine), next = k.Line(k.AudioCurrentLine + 1);
  QString sung = DisplayText(k.AudioSungText);
  if (Settings().ulcaseKar == 1) sung = sung.toUpper();
  if (Settings().ulcaseKar == 2) sung = sung.toLower();
  QPixmap picture(PictureKar->size());
  picture.fill(Qt::black);
  QPainter p(&picture);
  QFont font = p.font();
  font.setPixelSize(20);
  p.setFont(font);
  const int ascent = p.fontMetrics().ascent();
  p.setPen(forms::Bgr(kLyricColour));
  p.drawText(10, 2 + ascent, DisplayText(line));
  p.drawText(10, 28 + ascent, DisplayText(next));
  p.setPen(forms::Bgr(kSungColour));
  p.drawText(10, 2 + ascent, sung);
  p.end();
  PictureKar->setPixmap(picture);
}

void FormMedley::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F: testPlay_->StepForward(); break;
    case Qt::Key_R: testPlay_->StepBack(); break;
    case Qt::Key_Escape: testPlay_->Stop(); break;
    case Qt::Key_Space: testPlay_->Start(); break;
    default: break;
  }
}

void FormMedley::CmdClose_Click() {
  if (DialogBox().QueryEx(this, "Close Mixing/Editor page?", Tx("info_title", "Info"), DialogBox().YesNo(), 0,
                          false) == 1)
    close();
}

void FormMedley::SetControlsEnabled(bool on) {
  FrameControl->setEnabled(on);
  PopFile->setEnabled(on);
}

void FormMedley::cmd_abort_Click() {
  AbortRequested.store(true);
  for (auto& e : ActiveSoundEditor) e->Cancel();
  ActiveSoundEditorMix->Cancel();
  SetControlsEnabled(true);
}

}  // namespace tb
