/*
 * Copies songs inside the database while their files stay shared. DUPLICA asks, walks the chosen
 * grid rows and calls Duplica_record for each, which inserts the song and hands the new ID to
 * DuplicateMarkers for its locators. The whole run is one change. The two lower functions open no
 * transaction themselves, so a caller that needs song and locators kept together has to provide
 * one.
 */
#include "songdb/record_duplication.h"

#include <string>

#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"

namespace tb::dbw {
namespace {

// The fields a copy takes from its source: not ID, Extra4, VolEX3, VolEX4, MD5 or SEL.
constexpr const char* kCopiedFields =
    "Title,Interpreter,Author,File,Type,Karaoke,Tempo,ChOff,TempoP,Transpose,Volume,Media,TextFile,Ordine,Extra1,"
    "Extra2,Locators,Extra3,VolEx1,VolEx2,DrumEx1,DrumEx2,TrackVol,TrackOut,TrackPan,TrackRev,TrackCho,TrackKey,"
    "TrackTim,TrackCut,TrackAtk,TrackRel,TrackDec,TrackMod,TrackMDL,TrackMFQ,TrackPCG,TrackBANK,DrumEdit";

}  // namespace

void DuplicateMarkers(dao::Database& db, int64_t sourceId, int64_t newId) {
  std::string columns;
  for (const dao::FieldDef& f : db.TableDefs("Locatori").Fields()) {
    // The column list comes from the table, whose key may be spelt either way. It is left out
    // because the new ID takes its place; each name brings its own leading comma, so the SQL stays
    // valid with no further columns.
    if (f.Name != "ID_SONG" && f.Name != "ID_Song") columns += "," + f.Name;
  }
  db.Execute("INSERT INTO Locatori (ID_SONG" + columns + ") SELECT ?1" + columns + " FROM Locatori WHERE ID_SONG = ?2",
             {dao::Value(newId), dao::Value(sourceId)});
}

int64_t Duplica_record(dao::Database& db, int64_t id, int32_t targetList) {
  // The same field list serves INSERT and SELECT, which keeps the positions matched. A target of 7
  // puts a copy from list 1 into list 7, and a target of 0 leaves it in list 1. RETURNING gives
  // the new ID in the same statement, or no value when the source row does not exist.
  const dao::Value copy = db.Scalar(std::string("INSERT INTO Songs (Songlist,") + kCopiedFields +
                                        ") SELECT CASE WHEN ?2 > 0 THEN ?2 ELSE Songlist END," + kCopiedFields +
                                        " FROM Songs WHERE ID = ?1 RETURNING ID",
                                    {dao::Value(id), dao::Value(int64_t{targetList})});
  if (copy.IsNull()) return 0;
  DuplicateMarkers(db, id, copy.AsLong());
  return copy.AsLong();
}

void DUPLICA(DatabaseGrid& grid, int32_t targetList, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  // One row is just the heading, so there is nothing to copy and no question is asked.
  if (model.Rows() < 2) return;
  model.Redraw(false);
  if (DialogBox().QueryEx(owner, DbText("Duplicate Files in the Database?"), DbText("Warning!"), DialogBox().YesNo(), 0,
                          false) != 1) {
    model.Redraw(true);
    return;
  }
  emit grid.WaitShown("");
  // No copy stays of a run that failed.
  AsOneChange(owner, [&](dao::Database& db) {
    ForEachChosenRow(grid, [&](int r) {
      const std::string id = model.TextMatrix(r, kColId);
      // The ID comes from the grid's cell, and rows without one are passed over.
      if (!id.empty()) Duplica_record(db, std::stoll(id), targetList);
      return true;
    });
  });
  // Cleared before the new query and the count text below, so both reflect an empty selection.
  state.SelectionList.clear();
  state.ItemSelectMode = false;
  state.WholeGridSelected = false;
  grid.RefreshList("");
  emit grid.SelectedCountShown(grid.SelectedCountText());
  emit grid.WaitHidden();
  model.Redraw(true);
}

}  // namespace tb::dbw
