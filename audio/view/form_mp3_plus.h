#pragma once
#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace tb {

class ExProgressBar;
class KawButton;

// "Tamboro MP3+ Creation": a main and a vocal MP3 packed into one MP3+ file with an ID3v1 tag.
class FormMp3Plus : public QDialog {
  Q_OBJECT
 public:
  explicit FormMp3Plus(QWidget* parent = nullptr);

  void ButtonTrackSel_Click(int index);
  void ButtonRemove_Click(int index);
  void ButtonSave_Click();
  void Discard_Click();

  std::array<std::string, 2> TrackPaths;
  std::array<QLabel*, 7> LabelI{};
  std::array<QLabel*, 2> LabelTrack{};
  std::array<KawButton*, 2> ButtonTrackSel{}, ButtonRemove{};
  QLineEdit *TextTitle = nullptr, *TextArtist = nullptr, *TextComments = nullptr, *TextYear = nullptr;
  QLabel* labelInfo = nullptr;
  KawButton *ButtonSave = nullptr, *Discard = nullptr;
  ExProgressBar* ExProgressBar1 = nullptr;
  // Makes the new file the current song (the next title "STOP") for its lyrics to be saved.
  std::function<void(std::string& path)> LoadSong;

 private:
  void EnableSave();
};

// How a chosen track's path shows: whole up to 64 characters, else "... " and its last 45.
QString Mp3PlusTrackCaption(const std::string& path);

}  // namespace tb
