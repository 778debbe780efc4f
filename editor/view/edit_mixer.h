#pragma once
#include <QObject>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

#include "slider/custom_slider.h"

class QLabel;

namespace tb {

class KawButton;
class ProgressControl;
struct EditHooks;

// A strip's sound name, written upward.
class StripName : public QWidget {
 public:
  using QWidget::QWidget;
  void SetText(const QString& text);
  QString Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// The song editor's mixer: 16 strips of the MIDI channels (or the multitrack's tracks), each
// with its mute, volume, level, sound name and number, and the five quick channel modes.
class EditMixerStrips : public QObject {
 public:
  // The strips in the mixer frame; the panel places the instrument chooser.
  EditMixerStrips(QWidget* frame, QWidget& panel, const EditHooks& hooks);

  void SET_VOLSLIDERVALUE(int ch, int32_t v);
  // The sliders from the playback volumes.
  void SyncMixerVolumeSliders();
  // Lights, levels, sound names and mutes as the song plays.
  void RefreshStrips();
  void ShowLevelBars(bool shown);
  void EnableQuickModes(bool enabled);
  void ShowQuickModes(bool shown);

  std::array<KawButton*, 17> ChkMute{};
  std::array<CustomSlider*, 17> MidiTrackVol{};
  std::array<ProgressControl*, 17> ProgressControlLev{};
  std::array<StripName*, 17> PicPCNG{};
  std::array<QLabel*, 17> LabelEtCh{};
  std::array<KawButton*, 5> ButtonQMode{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MidiTrackVol_Scroll(int i);
  void ChkMute_MouseDown(int i);
  bool ShowStripVoiceMenu(int i);
  bool OpenInstrumentChooser(int i);
  void ButtonQMode_Press(int index);
  void RefreshStripSoundName(int i);

  QWidget& panel_;
  const EditHooks& hooks_;
};

}  // namespace tb
