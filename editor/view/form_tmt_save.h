#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <functional>
#include <string>

#include "controls/kaw_button.h"
#include "songdb/tmt_archive.h"

namespace tb {

// What the window takes of the main window: the captions of its title, author, interpreter
// and key labels.
struct FormTmtSaveHooks {
  std::function<QString()> title, author, interpreter, key;
};

// "Edit / Create TMT": the loaded multitrack song packed into a new archive (a song loaded
// from a folder), or its archive saved again with a changed header, picture or text, or its
// tracks extracted into a folder (a song loaded from an archive).
class FormTmtSave : public QDialog {
  Q_OBJECT
 public:
  explicit FormTmtSave(FormTmtSaveHooks hooks, QWidget* parent = nullptr);
  ~FormTmtSave() override;

  QLineEdit *TextTitle = nullptr, *TextInterpreter = nullptr, *TextAuthor = nullptr, *TextGenre = nullptr,
            *TextKey = nullptr;
  std::array<QLabel*, 16> LabelTrackName{};
  std::array<QCheckBox*, 16> CheckSave{}, CheckNotranspose{};
  QLabel *LabelMedia = nullptr, *LabelText = nullptr, *LabelLocatorsTable = nullptr, *LabelTmtNumTracks = nullptr,
         *Imagekar = nullptr;
  KawButton *buttonMedia = nullptr, *cmdRemoveMedia = nullptr, *ButtonText = nullptr, *ButtonRemoveText = nullptr;
  std::array<KawButton*, 2> OK_save{};
  KawButton* Discard = nullptr;

  void buttonMedia_Click();
  void ButtonText_Click();
  void cmdRemoveMedia_Click() { RemoveLinked(true); }
  void ButtonRemoveText_Click() { RemoveLinked(false); }
  void OK_save_Click(int index);
  void Discard_Click() { close(); }
  bool ArchiveMode() const { return archiveMode_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  int Ask(const std::string& text, const std::string& title, const std::string& buttons);
  void RemoveLinked(bool media);
  // The work under the waiting window; false, its error shown, when it throws.
  bool Waiting(const char* title, const std::function<void()>& work);
  TmtTrackFlags Flags(const std::array<QCheckBox*, 16>& boxes) const;
  void Save();
  void Extract();

  FormTmtSaveHooks hooks_;
  bool archiveMode_ = false;
  std::string RemovedMediaFile, RemovedTextFile;
};

}  // namespace tb
