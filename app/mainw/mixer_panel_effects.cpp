// The mixer's effect controls: the song's three-band equaliser, echo and reverb for the song
// and for its second track, the balance, the vocal remover, the MPX modes, the synth's reverb
// and chorus sends, the cover styles and the style player's buttons.
#include <QFont>
#include <QFrame>
#include <QLabel>

#include <algorithm>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/mixer_controls.h"
#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "audio/synth_messages.h"
#include "audio/track_eq_bands.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/song_settings.h"
#include "songdb/songdb_events.h"
#include "sound/default_channel_sounds.h"

namespace tb {
namespace {

// Builds the mixer's effect controls and turns their movements into calls on the audio players and
// the synth. CreateEffects makes the widgets, fills the lists and connects both directions: user
// actions go to the handlers, while events from the song loaders and the MIDI side set the
// controls. Most handlers apply a value and store it in CurrentSongSettings, so the song keeps it;
// the synth sends go to the program settings instead. Two flags, EffectSelectorsLocked and
// CoverSelectorSyncing, keep list changes made by code from acting like user choices.
constexpr const char* kEchoPresets[20] = {
    "Vocal Delay", "St. Delay 1", "Small echo", "St. small echo", "Med. small echo", "Delay type 1",
    "Delay type 2", "St. Delay 2", "Mono repeat", "Stereo repeat", "Dubbling st.", "Dubbler",
    "Brighter Voice", "Mega-Vox1", "Mega-Vox2", "Mid-Cut", "Bass-Cut", "UltraBass-Cut",
    "Warm dist.n", "Overdrive"};
// The second track offers the first 17 echoes, up to "Bass-Cut". Cutting from the end keeps preset
// numbers equal in both lists, since ApplyEffect takes the number from the list position.
constexpr int kSecondTrackEchoPresets = 17;
constexpr const char* kReverbPresets[12] = {"Vocal", "Small reverb", "Med. reverb", "Large reverb",
                                            "Concert", "Gate 1", "Gate 2", "Dubbler",
                                            "Mega-Vox1", "Mega-Vox2", "Mid-Cut", "Bass-Cut"};
// The song's own reverb list stops after "Dubbler", the eighth name; the second track's list shows
// all twelve.
constexpr int kMasterReverbPresets = 8;
constexpr const char* kRemixCaptions[6] = {"Intro", "Var1", "Var2", "Perc", "to End", "Fill in"};

// Used both as starting positions and as the values a double click restores. The MPX slider runs
// from 0 to 100, the reverb and chorus sliders from 0 to 500.
constexpr int kMpxDefault = 80, kRevChoDefault = 150;

// The lists stand in rows of sliders: their texts are smaller than the design's.
QFont SmallListFont(QFont f) {
  // The font arrives by value, so the caller's own font stays unchanged.
  f.setPointSize(7);
  f.setBold(false);
  return f;
}

// Fills the list with redrawing held off, so that it is not repainted for each item. The caller
// must keep count within the array, as the length is not checked here.
UComboBox* MakeEffectList(QWidget* parent, const QRect& r, const char* const* items, int count) {
  auto* c = new UComboBox(parent);
  c->setGeometry(r);
  c->setFont(SmallListFont(c->Font()));
  c->RedrawStop();
  for (int i = 0; i < count; ++i) c->AddItem(QString::fromLatin1(items[i]));
  c->RedrawOn();
  c->setListIndex(0);  // preset 1, as a song without stored effects has it
  return c;
}

}  // namespace

void MixerPanel::CreateEffects() {
  const int top = 298;
  for (int i = 0; i < 3; ++i) {
    // The bands stand at x 114, 131 and 148, and the reverb and chorus sliders follow at 167 and
    // 184, which leaves the column from 204 on free for the horizontal controls.
    SliderEq[size_t(i)] = MakeMixerSlider(mixer_, {114 + 17 * i, top, 16, 90}, -15, 15, 0, false, false);
    const auto index = int16_t(i);
    // The equaliser handler works from the value the signal carries, not from the slider's
    // position.
    connect(SliderEq[size_t(i)], &CustomSlider::Scroll, this, [this, index](int16_t v) { SliderEq_Scroll(index, v); });
    connect(SliderEq[size_t(i)], &CustomSlider::DblClick, this, [this, index] { SliderEq_DblClick(index); });
  }
  SoundFrev = MakeMixerSlider(mixer_, {167, top, 16, 90}, 0, 500, kRevChoDefault, false, false);
  SoundFCho = MakeMixerSlider(mixer_, {184, top, 16, 90}, 0, 500, kRevChoDefault, false, false);
  MakeMixerText(mixer_, QStringLiteral("EQ"), {128, 390, 24, 12});
  MakeMixerText(mixer_, QStringLiteral("R/C"), {168, 390, 32, 12});

  // Right of the sliders: balance, echo, reverb, vocal remover, MPX and the cover style.
  const int x = 204, w = 92;
  SliderPan = MakeMixerSlider(mixer_, {x, top, w, 12}, -50, 50, 0, true, false);
  for (int i = 0; i < 2; ++i)
    SliderEFXMaster[size_t(i)] = MakeMixerSlider(mixer_, {x, top + 15 + 16 * i, 36, 12}, 0, 100, 0, true, false);
  Comboefxa = MakeEffectList(mixer_, {x + 38, top + 13, w - 38, 15}, kEchoPresets, 20);
  ComboefxB = MakeEffectList(mixer_, {x + 38, top + 29, w - 38, 15}, kReverbPresets, kMasterReverbPresets);
  SliderVocalRemover = MakeMixerSlider(mixer_, {x, top + 46, w, 12}, 0, 100, 0, true, false);
  for (int i = 0; i < 2; ++i) {
    MpxButton[size_t(i)] =
        MakeMixerButton(mixer_, i == 0 ? QStringLiteral("Mpx-R") : QStringLiteral("Mpx-L"),
                        {x + 47 * i, top + 60, 45, 14}, true);
    const auto index = int16_t(i);
    connect(MpxButton[size_t(i)], &KawButton::Click, this, [this, index] { MpxButton_Click(index); });
  }
  SliderMpx = MakeMixerSlider(mixer_, {x, top + 76, w, 12}, 0, 100, kMpxDefault, true, false);
  // Shown only while an MPX button is on; MpxButton_Click and the loaders' MpxButtonsSet event
  // both decide this.
  SliderMpx->hide();
  ComboCover = new UComboBox(mixer_);
  ComboCover->setGeometry(x, top + 90, w, 15);
  ComboCover->setFont(SmallListFont(ComboCover->Font()));

  // The second track's own echo and reverb sit on its panel.
  for (int i = 0; i < 2; ++i)
    SliderEFXSecond[size_t(i)] = MakeMixerSlider(secondTrack_, {40, 78 + 20 * i, 100, 14}, 0, 100, 0, true, false);
  Comboefxc = MakeEffectList(secondTrack_, {144, 77, 120, 16}, kEchoPresets, kSecondTrackEchoPresets);
  Comboefxd = MakeEffectList(secondTrack_, {144, 97, 120, 16}, kReverbPresets, 12);

  for (int i = 0; i < 6; ++i) {
    RemixControl[size_t(i)] =
        MakeMixerButton(mixer_, QString::fromLatin1(kRemixCaptions[i]), {4 + 49 * i, 524, 47, 16}, false);
    // The index picks the style command in RemixControl_Click, so the captions' order matters
    // there.
    const auto index = int16_t(i);
    connect(RemixControl[size_t(i)], &KawButton::Click, this, [this, index] { RemixControl_Click(index); });
  }

  for (int i = 0; i < 2; ++i) {
    const auto index = int16_t(i);
    // The scroll value is dropped here because ApplyEffect reads the slider itself, together with
    // the list beside it.
    connect(SliderEFXMaster[size_t(i)], &CustomSlider::Scroll, this, [this, index] { SliderEFXMaster_Scroll(index); });
    connect(SliderEFXSecond[size_t(i)], &CustomSlider::Scroll, this, [this, index] { SliderEFXSecond_Scroll(index); });
  }
  // The order gives the slot numbers ApplyEffect uses. The lists are connected only now, after
  // MakeEffectList has filled them and chosen an item, so that setup does not reach
  // Comboefx_Click.
  const std::array<UComboBox*, 4> lists{Comboefxa, ComboefxB, Comboefxc, Comboefxd};
  for (int k = 0; k < 4; ++k) {
    const auto which = int16_t(k);
    connect(lists[size_t(k)], &UComboBox::Click, this, [this, which] { Comboefx_Click(which); });
  }
  connect(SliderPan, &CustomSlider::Scroll, this, &MixerPanel::SliderPan_Scroll);
  connect(SliderPan, &CustomSlider::DblClick, this, &MixerPanel::SliderPan_DblClick);
  connect(SliderVocalRemover, &CustomSlider::Scroll, this, &MixerPanel::SliderVocalRemover_Scroll);
  connect(SliderMpx, &CustomSlider::Scroll, this, &MixerPanel::SliderMpx_Scroll);
  connect(SliderMpx, &CustomSlider::DblClick, this, &MixerPanel::SliderMpx_DblClick);
  connect(SoundFrev, &CustomSlider::Scroll, this, &MixerPanel::SoundFrev_Scroll);
  connect(SoundFrev, &CustomSlider::DblClick, this, &MixerPanel::SoundFrev_DblClick);
  connect(SoundFCho, &CustomSlider::Scroll, this, &MixerPanel::SoundFCho_Scroll);
  connect(SoundFCho, &CustomSlider::DblClick, this, &MixerPanel::SoundFCho_DblClick);
  connect(ComboCover, &UComboBox::Click, this, &MixerPanel::ComboCover_Click);

  // What the song loaders and the options give these controls.
  songdb::SongDbEvents& db = songdb::Events();
  connect(&db, &songdb::SongDbEvents::SliderPositionSet, this, [this](songdb::Slider s, int pos) {
    switch (s) {
      case songdb::Slider::EfxMaster0: SliderEFXMaster[0]->setPos(pos); break;
      case songdb::Slider::EfxMaster1: SliderEFXMaster[1]->setPos(pos); break;
      case songdb::Slider::EfxSecond0: SliderEFXSecond[0]->setPos(pos); break;
      case songdb::Slider::EfxSecond1: SliderEFXSecond[1]->setPos(pos); break;
      case songdb::Slider::Pan: SliderPan->setPos(pos); break;
      case songdb::Slider::Mpx: SliderMpx->setPos(pos); break;
      // Events for sliders that do not belong to this group are ignored.
      default: break;
    }
  });
  // While this is on, Comboefx_Click returns at once, so a loader can set the lists without
  // applying each preset in turn. The amount sliders' handlers do not look at the flag.
  connect(&db, &songdb::SongDbEvents::EffectChangeGuardSet, this, [this](bool on) { EffectSelectorsLocked = on; });
  connect(&db, &songdb::SongDbEvents::EffectListIndexSet, this, [this](int list, int index) {
    const std::array<UComboBox*, 4> all{Comboefxa, ComboefxB, Comboefxc, Comboefxd};
    if (list >= 0 && list < 4) all[size_t(list)]->setListIndex(index);
  });
  connect(&db, &songdb::SongDbEvents::MpxButtonsSet, this, [this](uint8_t first, uint8_t second) {
    MpxButton[0]->setValue(first);
    MpxButton[1]->setValue(second);
    // Either mode makes the level slider visible; with both off there is no level to set.
    SliderMpx->setVisible(first == 1 || second == 1);
  });
  connect(&db, &songdb::SongDbEvents::PanVisibilitySet, this, [this](bool v) { SliderPan->setVisible(v); });
  // Two separate requests exist for a band: this one applies and stores the gain through the
  // handler, the next one moves the slider. A band outside 0 to 2 is dropped by the handler's own
  // check.
  connect(&db, &songdb::SongDbEvents::EqSliderScrollRequested, this,
          [this](int band, int value) { SliderEq_Scroll(int16_t(band), int16_t(value)); });
  connect(&db, &songdb::SongDbEvents::EqSliderPositionSet, this, [this](int band, int value) {
    if (band >= 0 && band < 3) SliderEq[size_t(band)]->setPos(value);
  });
  connect(&midi::Events(), &midi::MidiEvents::CoverListFilled, this, [this](const std::vector<std::string>& styles) {
    // The choice is remembered by position, not by name, so after a refill the same row is
    // selected even if its text differs. A negative index means nothing was chosen, and nothing is
    // selected again.
    const int32_t shown = ComboCover->ListIndex();
    // Keeps ComboCover_Click from sending channel sounds or changing Ui().CoverSet while the list
    // is rebuilt.
    CoverSelectorSyncing = true;
    ComboCover->CLEAR();
    for (const std::string& s : styles) ComboCover->AddItem(QString::fromStdString(s));
    if (shown >= 0) ComboCover->setListIndex(shown);
    CoverSelectorSyncing = false;
  });
  connect(&midi::Events(), &midi::MidiEvents::CoverSetRequested, this, [this](int set) {
    CoverSelectorSyncing = true;
    ComboCover->setListIndex(set);
    CoverSelectorSyncing = false;
  });
}

// Sends one band's gain to the players and keeps it with the song. In multitrack mode each track's
// player gets it, otherwise players 0 and 1 do. For example, index 1 with value -6 sends -6.0 at
// the second band's centre and width and stores -6 in Eq[1]. Another index changes nothing.
void MixerPanel::SliderEq_Scroll(int16_t Index, int16_t Value) {
  audioctl::AudioControl& ctl = Viz3od();
  AudioPlayerSide& a = AudioSide();
  const bool band = Index >= 0 && Index <= 2;
  if (band) {
    const float f = kTrackEqBands[size_t(Index)].centre, width = kTrackEqBands[size_t(Index)].width;
    if (a.MultitrackMode()) {
      for (int t = 0; t < a.MultitrackTrackCount(); ++t)
        ctl.AddEqBand(int16_t(a.MultitrackPlayer(t)), f, width, float(Value));
    } else {
      ctl.AddEqBand(0, f, width, float(Value));
      ctl.AddEqBand(1, f, width, float(Value));
    }
    CurrentSongSettings().Eq[size_t(Index)] = Value;
  }
}

void MixerPanel::SliderEq_DblClick(int16_t Index) {
  if (Index < 0 || Index > 2) return;
  SliderEq[size_t(Index)]->setPos(0);
  // The handler is called outright, so that the reset also reaches the players and the song's
  // settings.
  SliderEq_Scroll(Index, 0);
}

// Applies one slot's preset and amount and stores both. Slot 3, for example, reads
// SliderEFXSecond[1] and Comboefxd, targets the second track's player and, being odd, goes to the
// reverb call. The slot is not checked here: callers must pass 0 to 3.
void MixerPanel::ApplyEffect(int16_t slot) {
  // Slots: 0 the song's echo, 1 its reverb, 2 and 3 the same of the second track.
  const std::array<UComboBox*, 4> lists{Comboefxa, ComboefxB, Comboefxc, Comboefxd};
  const CustomSlider* amountSlider = slot < 2 ? SliderEFXMaster[size_t(slot)] : SliderEFXSecond[size_t(slot - 2)];
  const int player = slot < 2 ? AudioSide().CurrentMainPlayer() : kSecondTrackPlayer;
  // Presets count from 1 and list rows from 0, so row 0 is preset 1. The song stores the number
  // counted from 1.
  const int preset = lists[size_t(slot)]->ListIndex() + 1;
  const int amount = std::clamp(amountSlider->Pos(), 0, 100);
  if (slot % 2 == 0)
    AudioSide().ApplyDxEchoPreset(player, preset, amount, false);
  else
    AudioSide().ApplyDxReverbPreset(player, preset, amount, false);
  CurrentSongSettings().EffectAmount[size_t(slot)] = amount;
  CurrentSongSettings().EffectPreset[size_t(slot)] = preset;
}

void MixerPanel::SliderEFXMaster_Scroll(int16_t Index) {
  if (Index == 0 || Index == 1) ApplyEffect(Index);
}

void MixerPanel::SliderEFXSecond_Scroll(int16_t Index) {
  // Skips the song's two slots: index 0 becomes slot 2, the echo, and index 1 becomes slot 3, the
  // reverb.
  if (Index == 0 || Index == 1) ApplyEffect(int16_t(Index + 2));
}

void MixerPanel::Comboefx_Click(int16_t which) {
  if (which < 0 || which > 3 || EffectSelectorsLocked) return;
  // Preset and amount travel together through ApplyEffect, so a choice that is held back here
  // reaches neither the player nor EffectPreset until that call is made.
  const CustomSlider* amount = which < 2 ? SliderEFXMaster[size_t(which)] : SliderEFXSecond[size_t(which - 2)];
  // At amount 0 the new preset waits until the slider moves.
  if (amount->Pos() > 0) ApplyEffect(which);
  emit KeyboardBack();
}

void MixerPanel::MpxButton_Click(int16_t Index) {
  if (Index < 0 || Index > 1) return;
  // Clearing the other button first means that at most one mode is on after a click, before the
  // values are read below.
  MpxButton[size_t(1 - Index)]->setValue(0);
  const bool first = MpxButton[0]->Value() == 1, second = MpxButton[1]->Value() == 1;
  SliderMpx->setVisible(first || second);
  // The level has not moved, but the mode has, so the current level is sent again with the new
  // mode.
  SliderMpx_Scroll(int16_t(SliderMpx->Pos()));
  // The keyboard focus is not asked back while the window is disabled.
  if (window_->isEnabled()) emit KeyboardBack();
}

void MixerPanel::SliderMpx_Scroll(int16_t Value) {
  const bool first = MpxButton[0]->Value() == 1, second = MpxButton[1]->Value() == 1;
  AudioSide().SetAudioMpxEffect(AudioSide().CurrentMainPlayer(), first, second, Value);
  SongSettings& s = CurrentSongSettings();
  // The mode is stored as bits: 1 for the first button, 2 for the second, 0 for neither. "Mpx-L"
  // alone therefore gives 2. The level is stored even when both are off.
  s.MpxMode = (first ? 1 : 0) + (second ? 2 : 0);
  s.MpxLevel = Value;
}

void MixerPanel::SliderMpx_DblClick() {
  SliderMpx->setPos(kMpxDefault);
  SliderMpx_Scroll(kMpxDefault);
}

void MixerPanel::SliderPan_Scroll(int16_t Value) {
  // Balance applies only when this routing entry is 0 and the song is not multitrack. Otherwise
  // the value is neither sent nor stored, so the song keeps its earlier balance.
  if (Settings().Rout[1] != 0 || AudioSide().MultitrackMode()) return;
  AudioSide().SetAudioPlayerBalance(AudioSide().CurrentMainPlayer(), Value);
  CurrentSongSettings().Balance = std::clamp(int32_t(Value), -50, 50);
}

void MixerPanel::SliderPan_DblClick() {
  SliderPan->setPos(0);
  SliderPan_Scroll(0);
}

void MixerPanel::SliderVocalRemover_Scroll(int16_t Value) {
  // The remover acts on whichever player is the main one at this moment; the song stores only the
  // level.
  SetVocalRemover(uint8_t(AudioSide().CurrentMainPlayer()), Value);
  CurrentSongSettings().VocalRemover = Value;
}

// Goes the opposite way from the scroll handlers: it brings the sliders into line with the stored
// program settings.
void MixerPanel::ShowSynthSends() {
  SoundFCho->setPos(Settings().cholev);
  SoundFrev->setPos(Settings().revlev);
}

void MixerPanel::SoundFrev_Scroll(int16_t Value) {
  // Written before the apply call, which takes no level as an argument. Without SoundFonts the new
  // level is only kept in the settings.
  Settings().revlev = Value;
  if (Settings().SoundFonts) ApplySynthReverbChorus();
}

void MixerPanel::SoundFrev_DblClick() {
  SoundFrev->setPos(kRevChoDefault);
  SoundFrev_Scroll(kRevChoDefault);
}

void MixerPanel::SoundFCho_Scroll(int16_t Value) {
  // The chorus counterpart of SoundFrev_Scroll; the one apply call serves both sends.
  Settings().cholev = Value;
  if (Settings().SoundFonts) ApplySynthReverbChorus();
}

void MixerPanel::SoundFCho_DblClick() {
  SoundFCho->setPos(kRevChoDefault);
  SoundFCho_Scroll(kRevChoDefault);
}

void MixerPanel::ComboCover_Click() {
  if (!CoverSelectorSyncing) {
    const int32_t index = ComboCover->ListIndex();
    // Rows 0 to 10 send their channel sounds. A row beyond that, such as 11, sends nothing but is
    // still recorded in CoverSet.
    if (index >= 0 && index <= 10) SendDefaultChannelSounds(index);
    Ui().CoverSet = index;
  }
  // Also reached while the list is being synchronised, since the flag covers only the block above.
  emit KeyboardBack();
}

}  // namespace tb
