// The database menu's commands that need only the database file: open, save, empty, back up,
// restore, repair and the export for the mobile companion. The commands that act on the
// database window's grid and explorer come with that window and stay greyed until then.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>

#include "controls/folder_picker.h"
#include "core/commands.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "midi/play_stop.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "songs/song_grid.h"
#include "songdb/songdb_events.h"
#include "songdb/view/database_export_dialog.h"
#include "songdb/view/database_online_sync.h"
#include "songdb/view/database_list_frames.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"
#include "songdb/view/import_explorer_panel.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "app/mainw/mainw_remote.h"
#include "songdb/database_files.h"
#include "songdb/old_database_import.h"
#include "songdb/song_state.h"
#include "songdb/view/list_imports.h"
#include "songdb/grid_report.h"
#include "songdb/schema_repair.h"

namespace tb {

// Connects the database menus to commands that work on the database file or on the one database
// window. BindDatabaseCommands has to run first: it also sets PickExportFolder, which the
// companion export passes on. ApriDB creates the window when there is none and gives it callbacks
// into the menus and side windows, then hides the main window, which returns on
// PerformanceViewRequested. The window is held by a pointer that empties itself, so commands that
// need it look it up at each click and do nothing when it is gone.
void BrowseW::popDBGold_Click() {
  ExportDatabaseFile(&main_, DatabaseExportKind::CompanionExport, {}, PickExportFolder);
}

namespace {

// The one database window; it goes when it closes.
QPointer<DataBaseW>& DatabaseWindow() {
  // QPointer turns null when the window is deleted, whoever deletes it. The function returns a
  // reference so that ApriDB can store a new window in the same variable.
  static QPointer<DataBaseW> window;
  return window;
}

}  // namespace

bool BrowseW::MarkWebReport() {
  // Triggering the menu item takes the same path as a user's click. Qt ignores trigger() on a
  // disabled action, which is one reason why the window is checked afterwards.
  Item("ApriDB")->trigger();
  DataBaseW* w = DatabaseWindow();
  if (!w || !w->isVisible()) return false;
  w->HighlightButton(*w->OnlineSync().cmdSendWebReport);
  return true;
}

// Its callbacks hold this menu and the main window: it never outlives them.
void BrowseW::DeleteDatabaseWindow() { delete DatabaseWindow(); }

// Null before ApriDB has made a window, and again once that window has been deleted.
DataBaseW* BrowseW::DatabaseWindowOpen() const { return DatabaseWindow(); }

// The grid's pop-up menu: the batch entries follow the selection, the video link entries the
// selection or the current row's type, the cell entries the current cell and the clipboard.
void BrowseW::popDB_Prepare() {
  DataBaseW* w = DatabaseWindow();
  if (!w) return;
  const dbw::DatabaseGridModel& m = w->Grid().Model();
  const dbw::DatabaseWindowState& s = w->State();
  // Selecting the whole grid counts as a selection even when the list of chosen rows is empty.
  const bool chosen = !s.SelectionList.empty() || s.WholeGridSelected;
  Menu("PopMultiEdit")->menuAction()->setEnabled(chosen);
  // A start point is one row's; saving takes the video links among the chosen rows.
  const bool link = AsciiUpper(m.TextMatrix(m.Row(), dbw::kColType)) == "YTB";
  // On a video link row with nothing chosen, both link entries can be used. Once rows are chosen
  // the start point entry disappears, while saving stays enabled whatever type the current row
  // has.
  Item("PopSetStartYtb")->setVisible(!chosen && link);
  Item("popSaveYTB")->setEnabled(chosen || link);
  const int col = m.Col();
  // Cell commands need an empty selection list and one of these six columns; elsewhere clear and
  // paste are hidden, and copy is greyed.
  const bool cell = s.SelectionList.empty() && (col == dbw::kColArtist || col == dbw::kColAuthor ||
                                                col == dbw::kColGenre || col == dbw::kColChOff ||
                                                col == dbw::kColMedia || col == dbw::kColTextFile);
  // Captions show at most 24 characters so that a long path cannot stretch the menu. The closing
  // dots are added to short texts too.
  const QString text = QString::fromStdString(m.TextMatrix(m.Row(), col)).left(24);
  QAction* clear = Item("PopFunctionOnItem", 0);
  QAction* copy = Item("PopFunctionOnItem", 1);
  QAction* paste = Item("PopFunctionOnItem", 2);
  clear->setVisible(cell);
  clear->setText(QStringLiteral("[x] Clear :") + text + QStringLiteral(".."));
  copy->setEnabled(cell);
  copy->setText(QStringLiteral("Copy :") + text + QStringLiteral(".."));
  // A copied cell can be pasted only into the column it came from, so an artist cannot land in the
  // genre field.
  const bool canPaste = cell && col == s.CellClipboardColumn;
  paste->setVisible(canPaste);
  paste->setEnabled(canPaste);
  paste->setText(QStringLiteral("Paste :") + QString::fromStdString(s.CellClipboardText).left(24) + QStringLiteral(".."));
}

void BrowseW::PopMulti_Click(int Index) {
  DataBaseW* w = DatabaseWindow();
  // The bounds check comes before the table lookups below, which index fixed arrays directly.
  if (!w || Index < 0 || Index > 7) return;
  static const char* const kFields[] = {"TITLE", "INTERPRETER", "AUTHOR", "EXTRA3", "MEDIA", "TEXTFILE"};
  static const char* const kPrompts[] = {"TITLE", "ARTIST", "AUTHOR", "GENDER - NOTES"};
  // Indexes 4 and 5 set MEDIA and TEXTFILE, and 6 and 7 clear the same two fields: 7 - 2 = 5 picks
  // TEXTFILE again.
  const std::string field = kFields[Index < 6 ? Index : Index - 2];
  // Stays empty for indexes 6 and 7, and that empty value is what clears the field in the update
  // at the end.
  std::string value;
  if (Index < 4) {
    int chosen = 0;
    value = DialogBox().InputQueryEx(w, DbText(kPrompts[Index]), DbText("Multi insertion field"), "<New Text>",
                                     DialogBox().OKCancel(), 0, false, &chosen);
    if (chosen != 1) return;  // an empty field on OK empties the field of every chosen song
  } else if (Index < 6) {
    const std::string filter =
        Index == 4 ? DbText("Supported image files") + " and PDF (*.bmp;*.jpg;*.gif;*.pdf)|*.bmp;*.jpg;*.gif;*.pdf|"
                   : DbText("Text file") + " (*.txt;*.rtf)|*.txt;*.rtf|";
    const std::optional<std::string> chosen = FileDialogSlot.Get().ShowOpenDialog(&main_, "", filter);
    // A cancelled dialog must stop here: an empty path passed on would clear the field in the
    // chosen songs instead of leaving it alone.
    if (!chosen || chosen->empty()) return;
    value = *chosen;
  } else if (DialogBox().QueryEx(w, DbText("Remove all") + (Index == 6 ? "'MEDIA" : "'TEXTFILE") + DbText(" from the database?"),
                                 DbText("Warning!"), DialogBox().YesNo(), 0, false) != 1) {
    return;
  }
  w->Records().MultiAggiornaCampo(value, field);
}

// Meant to run once for each menu object, since the connection to PerformanceViewRequested is
// added anew at each call and its handler would then run twice for one request. The handlers
// capture this menu, and the window's callbacks reach the main window through it.
void BrowseW::BindDatabaseCommands() {
  OnClick("ApriDB", [this](int) {
    backgroundSongs_.UnloadBacktrackW();
    QPointer<DataBaseW>& window = DatabaseWindow();
    // A window that is still there is shown again with its state kept. Creation, callbacks and
    // Form_Load are for a new window only.
    if (!window) {
      window = new DataBaseW;
      // Closing deletes the window, which empties the shared pointer, so the next ApriDB builds a
      // fresh one.
      window->setAttribute(Qt::WA_DeleteOnClose);
      window->setGeometry(main_.geometry());
      window->PauseResume = [] { RunCommand(CommandName::PauseResume); };
      window->MenuCommand = [this](const char* item) { RunBrowseCommand(item); };
      // The report menu belongs to the main window's menu holder, whereas the database menus shown
      // by the other callbacks belong to this one.
      window->ShowReportMenu = [this](QPoint at) { main_.Menus().Menu("PopReport")->exec(at); };
      window->ShowDatabaseMenu = [this](QPoint at) { Menu("DBMenu")->exec(at); };
      window->ShowGridMenu = [this](QPoint at) {
        // The entries depend on the selection, the current cell and the copied cell, all of which
        // may have changed since the last opening, so they are set just before the menu appears.
        popDB_Prepare();
        Menu("popDB")->exec(at);
      };
      window->OpenSongListEditor = [this] { sideWindows_.ShowSongListEditor(false); };
      window->OnlineSync().AccountCode = [this] { return ProgramAccountCode(main_); };
      window->Frame1->ShowImportMenu = [this](QPoint at) { Menu("PopDataImport")->exec(at); };
      // Runs after all the callbacks are set, so the form starts with its links to the menus in
      // place.
      window->Form_Load();
    }
    // The main window's place and size, unless there its title bar would stand off the screen,
    // as over a main window that fills it: then it fills the work area, its close box in reach.
    const QScreen* screen = main_.screen();
    // The frame geometry includes the title bar. With a work area of 1920 by 1050, a main window
    // of 1920 by 1080 is not contained in it, so the database window opens maximized. Without a
    // known screen it is simply shown.
    if (screen && !screen->availableGeometry().contains(main_.frameGeometry())) window->showMaximized();
    else window->show();
    window->activateWindow();
    // Hidden only after the database window is up, so that one of the two stays on screen during
    // the change.
    main_.hide();
  });
  // The grid's pop-up menu; its other entries come with the database tools.
  auto onWindow = [](auto call) {
    // Wraps a window command as a click handler that drops the item index. The window is looked up
    // at the click and not captured, because a captured pointer would dangle once the window
    // closed and deleted itself.
    return [call](int) {
      if (DataBaseW* w = DatabaseWindow()) call(*w);
    };
  };
  OnClick("popSelTutti", onWindow([](DataBaseW& w) { w.SidePanel().Cmd_ALLsel_Click(); }));
  OnClick("popSelNone", onWindow([](DataBaseW& w) { w.SidePanel().Cmd_resetSel_Click(); }));
  // The indexes must match those in popDB_Prepare, which captions 0 as clear, 1 as copy and 2 as
  // paste.
  OnItemClick("PopFunctionOnItem", 0, [] {
    if (DataBaseW* w = DatabaseWindow()) w->RemoveContents();
  });
  OnItemClick("PopFunctionOnItem", 1, [] {
    if (DataBaseW* w = DatabaseWindow()) w->CopyCell();
  });
  OnItemClick("PopFunctionOnItem", 2, [] {
    if (DataBaseW* w = DatabaseWindow()) w->PasteCell();
  });
  OnClick("popEdit", onWindow([](DataBaseW& w) { w.CellEditors().editcell(); }));
  OnClick("PopDel", onWindow([](DataBaseW& w) { w.Records().DELETE_fromDB(); }));
  OnClick("PopRemove", onWindow([](DataBaseW& w) { w.Records().REMOVE_fromDB(); }));
  OnClick("PopDupica", onWindow([](DataBaseW& w) { w.Records().DUPLICA(0); }));
  OnClick("PopSetStartYtb", onWindow([](DataBaseW& w) { w.Records().setYTBStartPoint(); }));
  OnClick("popSaveYTB", onWindow([](DataBaseW& w) { w.Records().save_ytb_to(BrowseForFolder(0, &w), false, 0); }));
  OnClick("PopScanField", [](int field) {
    if (DataBaseW* w = DatabaseWindow()) w->Records().RestoreAndScanFiles(static_cast<int16_t>(field));
  });
  OnClick("PopReplacePerc", onWindow([](DataBaseW& w) { w.ListFrames().CmdReplacePerc_Click(); }));
  OnClick("PopCanaliMutiSel", onWindow([](DataBaseW& w) { w.CellEditors().CanaliMuti(true); }));
  OnClick("PopFlagTitle", [](int mode) {
    if (DataBaseW* w = DatabaseWindow()) w->Records().TitleToUppercase(static_cast<uint8_t>(mode));
  });
  OnClick("PopSposta", onWindow([](DataBaseW& w) { w.ListFrames().Framespostainlista(); }));
  OnClick("PopCopiaInLista", onWindow([](DataBaseW& w) { w.ListFrames().F_Copiainlista(); }));
  OnClick("PopCheckFile", onWindow([](DataBaseW& w) { w.Records().CHECK_FILE(); }));
  OnClick("PopUsaNomeFile", onWindow([](DataBaseW& w) { w.Records().UsaNomeComeTitolo(); }));
  OnClick("Splitmode", [](int mode) {
    DataBaseW* w = DatabaseWindow();
    if (!w) return;
    // One family covers two commands: modes 0 and 1 split fields, and from 2 on they merge, with
    // the merge mode counted from 0 again, so item 3 calls MergeFields(1).
    if (mode < 2) {
      w->Records().SplitFields(static_cast<uint8_t>(mode));
    } else {
      w->Records().MergeFields(static_cast<uint8_t>(mode - 2));
    }
  });
  OnClick("PopMulti", [this](int index) { PopMulti_Click(index); });
  OnClick("popGetAuth", onWindow([](DataBaseW& w) { w.Records().getFolderInfo(0); }));
  OnClick("popGetInt", onWindow([](DataBaseW& w) { w.Records().getFolderInfo(1); }));
  OnClick("PopLocatefile", onWindow([](DataBaseW& w) { w.Records().Open_inexplorer(); }));
  OnClick("PopDoppioni", onWindow([](DataBaseW& w) { w.Records().CmdDuplicati_Click(); }));
  OnClick("PopCopyFile", onWindow([](DataBaseW& w) { w.Records().COPYFILE(); }));
  OnClick("PopMoveFile", onWindow([](DataBaseW& w) { w.Records().FileMove(); }));
  OnClick("popImport", onWindow([](DataBaseW& w) { w.Frame1->CmdImport_Click(); }));
  OnClick("popSelAll", onWindow([](DataBaseW& w) { w.Frame1->CmdSelAllFile_Click(); }));
  OnClick("PopOrdina", onWindow([](DataBaseW& w) { w.SortByCurrentColumn(false, false); }));
  OnClick("PopOrdinaDec", onWindow([](DataBaseW& w) { w.SortByCurrentColumn(true, false); }));
  OnClick("PopOrdina2", onWindow([](DataBaseW& w) { w.SortByCurrentColumn(false, true); }));
  OnClick("popStpDB", onWindow([](DataBaseW& w) { w.SidePanel().CmdSetup_Click(); }));
  OnClick("popDB8", onWindow([](DataBaseW& w) { w.close(); }));
  // The way back from the database window: the song it previewed stops.
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::PerformanceViewRequested, &main_, [this] {
    // The list slot is cleared and the database path read afresh before the layout is applied at
    // the end, so the main window does not go on with values from before the database window was
    // opened.
    SongLists().CurrentSlot = kNoListSlot;
    DbControls().MainwData1.DatabaseName = GetDatabasePath(false);
    StopSong();
    // The window has to be visible before it is activated and the lyrics take the focus, as a
    // hidden window can hold neither.
    main_.show();
    main_.activateWindow();
    lyric_.FocusSink();
    layout_.ApplySongListLayout();
  });
  // These entries call their functions without looking for the database window, so they can be
  // used while it is closed.
  OnItemClick("popDBm", 0, [] { dbw::cambiaDB("", false); });
  OnItemClick("popDBm", 1, [] { dbw::PopDBadd_Click(0); });
  OnItemClick("popDBm", 2, [] { dbw::PopDBadd_Click(1); });
  OnItemClick("popDBm", 3, [] { dbw::salvaDB(); });
  OnItemClick("popDBm", 4, [] { dbw::CMD_SVUOTA_Click(); });
  OnItemClick("popDBm", 5, [] { dbw::CmdBackUp_Click(); });
  OnItemClick("popDBm", 6, [] { dbw::CmdRestore_Click(); });
  OnClick("popRepairDb", [](int) { dbw::ButtonDbRepair_Click(); });
  OnClick("popDBGold", [this](int) { popDBGold_Click(); });
  OnClick("SongListEditor", [this](int) { sideWindows_.ShowSongListEditor(); });
  OnClick("SiaeListMen", [this](int) { sideWindows_.ShowPlayedSongs(); });
  OnClick("popQuickIconsEdit", [this](int) { sideWindows_.ShowQuickIconsEditor(); });
  // Of the import entries, this one alone goes through the database window and does nothing
  // without it; the others can start from the main window.
  OnItemClick("popDBimporta", 0, [] {
    if (DataBaseW* w = DatabaseWindow()) w->ListFrames().ImportVpl();
  });
  OnItemClick("popDBimporta", 1, [] { dbw::ImportFrom47_Click(); });
  // Visibility is read at the click. ApriDB hides the main window, so the flag tells the import
  // which of the two windows the user is working in.
  OnClick("popImportPerf", [this](int) { ImportFilesIntoDatabase(&main_, CurrentSongSlot().File, false, main_.isVisible()); });
  // The File and View menus' ways to the same commands.
  for (const char* item : {"MultiDatabase", "PopVisDB"}) {
    // Emitting triggered() runs the bound handlers directly, even if the target item is greyed at
    // that moment, which trigger() would not do.
    OnClick(item, [this](int) { emit Item("ApriDB")->triggered(); });
  }
  OnClick("popImportPerfFile", [this](int) { emit Item("popImportPerf")->triggered(); });
  // The item of the same name in the main menu holder is a separate action, so forwarding to it
  // does not come back here.
  OnClick("popImportAllF10", [this](int) { emit main_.Menus().Item("popImportAllF10")->triggered(); });
  OnItemClick("popDBimporta", 2, [this] { NormalImport(&main_, main_.isVisible()); });
  OnItemClick("popDBimporta", 3, [this] { ImportMultitrack(&main_, main_.isVisible()); });
  // New dialog style with an edit box.
  PickExportFolder = [this] { return BrowseForFolder(80, &main_); };
}

}  // namespace tb
