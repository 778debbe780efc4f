#pragma once
#include <array>

#include "options/options_page.h"

class QLabel;

namespace tb {

class ColourSwatch;

// The song list page: sort order, rows, columns, cell width, font, position, the second
// field, type-ahead search, grid and text style, the sixteen colours and ten switches.
class SongListPage : public ListedOptionsPage {
 public:
  SongListPage(OpzioniW& window, int index);

  void Open() override;
  void Fill() override;
  void Store(ProgramSettings& o) override;

  QComboBox *ComboListOrder = nullptr, *ComboRowList = nullptr, *ComboSlistCol = nullptr,
            *ComboSlistWidth = nullptr, *ComboCellHeight = nullptr, *ComboMaxCarCell = nullptr,
            *ComboFonts = nullptr, *ComboPosSlist = nullptr, *ComboInterpMet = nullptr,
            *ComboTipoRic = nullptr, *ComboStileGriglia = nullptr, *ComboStileTesto = nullptr;
  QCheckBox *CheckSlistBold = nullptr, *CheckSlistMon = nullptr, *CheckIntP = nullptr,
            *CheckSlistExec = nullptr, *CheckPreloadSlsit = nullptr, *CheckLesList = nullptr,
            *CheckHighlightOrph = nullptr, *CheckHighlightFav = nullptr;
  std::array<QCheckBox*, 2> CheckKarIco{};
  std::array<ColourSwatch*, 16> SongListColor{};
  QLabel* SlistFontSample = nullptr;  // SlistLabel(10)

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ComboPosSlist_Click();
  void ComboFonts_DropDown();

  bool fontListLoaded_ = false;
};

}  // namespace tb
