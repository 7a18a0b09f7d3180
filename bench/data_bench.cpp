// Whole-table loops of the sheets: append, edit and post every row, reread.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/Database.hpp"
#include "data/Schema.hpp"
#include "data/Table.hpp"

namespace revevora {
namespace {

// Row count shared by Fill and the file-table benchmark; every table here holds this many rows.
constexpr int kRows = 100000;

// Appends kRows rows between one DisableControls and one matching EnableControls, setting NO and
// the three coordinates of each row before Post; row 5, for example, gets NO "P5" and X1
// 4200005.0.
void Fill(Table& t) {
  t.DisableControls();
  for (int i = 0; i < kRows; ++i) {
    t.Append();
    t.FieldByName("NO").SetString("P" + std::to_string(i));
    t.FieldByName("X1").SetFloat(4200000.0 + i);
    t.FieldByName("Y1").SetFloat(2500000.0 + i);
    t.FieldByName("Z1").SetFloat(4000000.0 + i);
    t.Post();
  }
  t.EnableControls();
}

void BM_AppendRows(benchmark::State& state) {
  for (auto _ : state) {
    // The database, table and fill are all inside the timed loop, so each pass times creation,
    // opening and the whole append, always starting from an empty table.
    Database db;
    db.Connect();
    db.CreateMemoryTable("NOKTA", NoktaColumns());
    Table t(db, "NOKTA", "MEMORY");
    t.Open();
    Fill(t);
    // RecordCount goes to DoNotOptimize so the filled table counts as used.
    benchmark::DoNotOptimize(t.RecordCount());
  }
}
BENCHMARK(BM_AppendRows)->Unit(benchmark::kMillisecond);

// The compute loop of the epoch sheet: three fields per row, views suspended
// (state.range(0) = 1) or not.
void BM_EditPostLoop(benchmark::State& state) {
  // This setup runs once outside the loop, so only the edit-post passes are timed; every pass
  // rewrites the same kRows rows.
  Database db;
  db.Connect();
  db.CreateMemoryTable("NOKTA", NoktaColumns());
  Table t(db, "NOKTA", "MEMORY");
  t.Open();
  Fill(t);
  Field& x = t.FieldByName("ENLEM");
  Field& y = t.FieldByName("BOYLAM");
  Field& h = t.FieldByName("h_Elipsoidal");
  for (auto _ : state) {
    if (state.range(0)) t.DisableControls();
    // First, Eof and Next visit every record; Edit before the writes and Post after them make one
    // record's change.
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      // ENLEM comes from the current row's X1: row 0 has X1 = 4200000.0, giving 0.42.
      x.SetFloat(t.FieldByName("X1").AsFloat() * 1e-7);
      y.SetFloat(0.5);
      h.SetFloat(100.0);
      t.Post();
    }
    if (state.range(0)) t.EnableControls();
  }
}
BENCHMARK(BM_EditPostLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Refresh(benchmark::State& state) {
  Database db;
  db.Connect();
  db.CreateMemoryTable("NOKTA", NoktaColumns());
  Table t(db, "NOKTA", "MEMORY");
  t.Open();
  Fill(t);
  for (auto _ : state) {
    // Both the set-based update and the Refresh are timed; the parameter named OlcuEpok binds
    // 2010.5.
    db.ExecSQL("update memory nokta set epok2 = :OlcuEpok", {{"OlcuEpok", 2010.5}});
    t.Refresh();
  }
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond);

// The same loop on a table of the database file, where every commit is a sync.
void BM_FileTableEditPostLoop(benchmark::State& state) {
  // Deleting the file first means each run creates its database at this temporary path from
  // nothing.
  const auto file = std::filesystem::temp_directory_path() / "revevora-bench.abs";
  std::filesystem::remove(file);
  Database db;
  db.SetFileName(file);
  db.CreateDatabase();
  db.Connect();
  db.ExecSQL("CREATE TABLE J (NO VARCHAR(20), X FLOAT, Y FLOAT)");
  {
    // The filling Table lives in its own block, so it is destroyed before the second Table on J
    // opens for the timed loop; only X is set here, and Y is left for the loop to write.
    Table t(db, "J");
    t.Open();
    t.DisableControls();
    for (int i = 0; i < kRows; ++i) {
      t.Append();
      t.FieldByName("X").SetFloat(i);
      t.Post();
    }
    t.EnableControls();
  }
  Table t(db, "J");
  t.Open();
  for (auto _ : state) {
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
      t.Edit();
      // Y becomes twice X, so row 3 gets 6.
      t.FieldByName("Y").SetFloat(t.FieldByName("X").AsFloat() * 2);
      t.Post();
    }
    t.EnableControls();
  }
  // The table is closed and the database disconnected before the file is deleted.
  t.Close();
  db.Disconnect();
  std::filesystem::remove(file);
}
BENCHMARK(BM_FileTableEditPostLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace revevora
