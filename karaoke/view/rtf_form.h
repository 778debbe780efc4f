#pragma once
#include <QDialog>
#include <QLabel>
#include <QTextEdit>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tb {

class KawButton;
class UComboBox;

// What the songbook window asks of the main window.
struct RtfFormHooks {
  std::function<std::string()> interpreter;  // LabelInterpreter's caption
  // The colour dialog: the colour chosen, nothing when cancelled (BGR values).
  std::function<std::optional<int32_t>(int32_t)> chooseColour;
};

// The songbook window. Settings mode ("Songbook Options"): the songbook's size, spacing,
// orientation and colours, the music stand's highlight and background among them. Export
// mode: the loaded song's songbook shown, regenerated after each change and saved as RTF or
// as ChordPro (".pro" or ".cpm").
class RTF_Form : public QDialog {
  Q_OBJECT
 public:
  RTF_Form(bool optionMode, RtfFormHooks hooks, QWidget* parent = nullptr);

  bool OptionMode() const { return optionMode_; }
  void Form_Activate();
  void cmd_regen_Click();
  void CommandCD_Click(int index);
  void SaveSongbookFile(int kind);
  void CmdClose_Click();

  UComboBox* ComboSize = nullptr;
  UComboBox* ComboInterline = nullptr;
  UComboBox* ComboOrientation = nullptr;
  UComboBox* ComboSep = nullptr;
  std::array<QLabel*, 5> ShapeCho{};
  std::array<KawButton*, 5> CommandCD{};
  std::array<QLabel*, 8> LabelFile{};
  QTextEdit* RTF1 = nullptr;
  KawButton* cmd_regen = nullptr;
  KawButton* CmdSaveRtf = nullptr;
  KawButton* cmdSaveCPro = nullptr;
  KawButton* CmdClose = nullptr;

 signals:
  void Unloaded();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Form_Load();
  void FillSongbookLists();
  void ShowSongbookSettings();
  void Generate();
  void Unload();
  int32_t SwatchColour(int index) const;
  void SetSwatchColour(int index, int32_t bgr);

  bool optionMode_;
  RtfFormHooks hooks_;
  bool closeOnActivate_ = false;
  bool unloaded_ = false;
  std::array<int32_t, 5> colours_{};
};

}  // namespace tb
