// The export engine (see export_engine.h).
#include "export/export_engine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>

#include "common/get_dir.h"
#include "common/parallel.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_parser.h"
#include "datasheet/desc_record.h"
#include "export/station_values.h"

namespace Export {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// The bar moves in about one hundred steps, whatever the number of stations.
constexpr long kProgressSteps = 100;

// Stations a worker parses and computes in one go.
constexpr long kChunk = 64;

// A station as a worker leaves it.
struct Sheet {
  WriteDesc::DescRecord Rec;
  std::string ParseErr;
  StationValues Values;
  std::vector<Formed> Forms;  // what each output's Form made of it, in output order
};

// A worker's chunk of stations, and the parser it parses them with.
struct Slot {
  std::unique_ptr<WriteDesc::DatasheetParser> Parser;
  std::vector<Sheet> Sheets;
};

class Run {
 public:
  Run(const Options& opt, const RunEnvironment& env, RunReport& report, std::string& errMsg)
      : opt_(opt), env_(env), report_(report), err_(errMsg), threads_(Parallel::Threads(env.Threads)) {}

  ~Run() {
    for (auto& o : outputs_) o->Abandon();
    if (env_.Progress) env_.Progress->Hide();
  }

  void Go(std::string_view text, const std::string& outFileName) {
    report_.Names = DeriveNames(outFileName);
    // The zone file first: a run that cannot read it touches nothing.
    if (!PrepareRun(opt_, run_, err_)) return;
    // So are the options no output can be written with.
    if (!CheckOutputOptions(opt_, err_)) return;

    std::vector<std::size_t> starts;
    std::vector<std::string> pids;
    long count = 0;
    WriteDesc::IndexDatasheetText(text, starts, pids, count, env_.Threads);
    report_.Stations = count;
    if (env_.Progress) env_.Progress->Show(kProcessingCaption, kProcessingLine, kProcessingInfo, count);

    if (!CheckTargets() || !OpenOutputs(count)) return;
    const std::string folder = GetDir::GetDirName(env_.DatFile);
    const std::unordered_set<std::string> pictures =
        env_.DatFile.empty() ? std::unordered_set<std::string>{} : modVornex::PictureNames(folder.empty() ? "." : folder);
    // Read once on this thread; the parsers of every thread share them.
    const WriteDesc::SupportTables tables = WriteDesc::LoadSupportTables();

    // The stations in chunks: the workers parse and compute a chunk each, into
    // a slot of their own (chunk k uses slot k % window, free again once chunk
    // k - window was handed on); this thread hands the stations to the
    // outputs in order, so every output is written as one thread writes it.
    const long chunks = (count + kChunk - 1) / kChunk;
    const std::size_t window = threads_ == 1 ? 1 : 4 * static_cast<std::size_t>(threads_);
    std::vector<Slot> slots(std::min<std::size_t>(window, static_cast<std::size_t>(chunks)));
    for (Slot& slot : slots) slot.Parser = std::make_unique<WriteDesc::DatasheetParser>(tables);
    auto parse = [&](std::size_t k) {
      Slot& slot = slots[k % slots.size()];
      const long first = static_cast<long>(k) * kChunk + 1, last = std::min(count, first + kChunk - 1);
      slot.Sheets.resize(static_cast<std::size_t>(last - first + 1));
      for (long i = first; i <= last; ++i) {
        Sheet& sheet = slot.Sheets[static_cast<std::size_t>(i - first)];
        WriteDesc::ClearDescRecord(sheet.Rec);
        sheet.ParseErr.clear();
        slot.Parser->ParseText(sheet.Rec, pids[static_cast<std::size_t>(i)], text, starts[static_cast<std::size_t>(i)],
                               true, true, true, sheet.ParseErr);
        // A parse that failed ends the run at this station (Station): there
        // is nothing to compute.
        if (!sheet.ParseErr.empty() && sheet.ParseErr != WriteDesc::kDataNotFound) continue;
        sheet.Values = ComputeStation(sheet.Rec, run_, pictures);
        sheet.Forms.resize(outputs_.size());
        const StationInput in{i, pids[static_cast<std::size_t>(i)], sheet.Rec, sheet.Values};
        for (std::size_t o = 0; o < outputs_.size(); ++o) outputs_[o]->Form(in, sheet.Forms[o]);
      }
    };
    const long step = std::max(1L, (count + kProgressSteps - 1) / kProgressSteps);
    Carry carry;
    auto write = [&](std::size_t k) {
      Slot& slot = slots[k % slots.size()];
      const long first = static_cast<long>(k) * kChunk + 1;
      for (std::size_t j = 0; j < slot.Sheets.size(); ++j) {
        const long i = first + static_cast<long>(j);
        if (env_.Progress && (i % step == 0 || i == count)) env_.Progress->SetValue(i);
        if (!Station(i, pids[static_cast<std::size_t>(i)], slot.Sheets[j], carry)) return false;
      }
      // The record of the last station stays the current one.
      if (k + 1 == static_cast<std::size_t>(chunks)) WriteDesc::CurDesc = slot.Sheets.back().Rec;
      return true;
    };
    if (!Parallel::ForEachInOrder(static_cast<std::size_t>(chunks), threads_ == 1 ? 0 : threads_, window, parse, write))
      return;

    if (threads_ == 1) {
      for (auto& o : outputs_) o->Settle();
    } else {
      Parallel::ForEach(outputs_.size(), [&](std::size_t o) { outputs_[o]->Settle(); });
    }
    std::string err;
    for (auto& o : outputs_)
      if (!o->Finish(err)) return Fail(err);
    Commit();
    if (!err_.empty()) return;
    if (env_.Progress) {
      env_.Progress->Hide();
      env_.Progress->Message(kProcessingComplete, kCompleteTitle, false);
    }
  }

 private:
  // Station i (1-based) handed to the outputs; false when the run failed.
  bool Station(long i, std::string_view pid, Sheet& sheet, Carry& carry) {
    const bool found = sheet.ParseErr.empty();
    if (!found) {
      // Any other parse error is a support file the parser could not read:
      // every later station would be wrong the same way.
      if (sheet.ParseErr != WriteDesc::kDataNotFound) {
        Fail(sheet.ParseErr);
        return false;
      }
      Note(pid, sheet.ParseErr);
    }
    StationValues& v = sheet.Values;
    carry.Apply(v);
    // A datasheet that was not found has no position to complain about.
    if (found)
      for (const std::string& p : v.Problems) Note(pid, p);
    const StationInput in{i, pid, sheet.Rec, v};
    StationNotes notes;
    std::string err;
    for (std::size_t o = 0; o < outputs_.size(); ++o)
      if (!outputs_[o]->Station(in, sheet.Forms[o], notes, err)) {
        Fail(err);
        return false;
      }
    if (notes.WroteGridTexts)
      for (const std::string& p : WideGridProblems(v)) Note(pid, p);
    return true;
  }

  // Every ticked output's target, in opening order, before any is opened.
  bool CheckTargets() {
    for (OutputKind k : kOpeningOrder) {
      if (!Ticked(k, opt_)) continue;
      const std::string& target = TargetOf(k, report_.Names);
      if (UserFile::IsReadOnly(target)) {
        err_ = target + kReadOnlySuffix;
        return false;
      }
    }
    return true;
  }

  bool OpenOutputs(long stations) {
    const RunSetup setup{opt_, run_, report_.Names, stations, &env_.Database};
    for (OutputKind k : kOpeningOrder) {
      if (!Ticked(k, opt_)) continue;
      std::unique_ptr<Output> o = MakeOutput(k, setup);
      if (!o) {
        err_ = std::string("The ") + OutputName(k) + " cannot be written: the program was given no database engine." +
               std::string(kCrLf) + kNoFileChanged;
        return false;
      }
      outputs_.push_back(std::move(o));
    }
    std::string err;
    for (auto& o : outputs_)
      if (!o->Open(err)) {
        Fail(err);
        return false;
      }
    return true;
  }

  // Replaces the targets, in opening order. Every work file is complete and
  // synced by now, so only a rename can still fail.
  void Commit() {
    std::string err, replaced;
    for (std::size_t k = 0; k < outputs_.size(); ++k) {
      if (!outputs_[k]->Commit(err)) {
        if (replaced.empty()) return Fail(err);
        err_ = err + std::string(kCrLf) + "Already replaced: " + replaced + ".";
        return;
      }
      report_.Written.push_back(outputs_[k]->Kind());
      replaced += (replaced.empty() ? "" : ", ") + outputs_[k]->Target();
    }
  }

  void Fail(const std::string& why) { err_ = why + std::string(kCrLf) + kNoFileChanged; }

  void Note(std::string_view pid, std::string_view text) {
    report_.StationErrors.push_back(std::string(pid) + ": " + std::string(text));
  }

  const Options& opt_;
  const RunEnvironment& env_;
  RunReport& report_;
  std::string& err_;
  const unsigned threads_;
  RunValues run_;
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace

bool HoldsDatasheet(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // A start line followed by a line end, and so by a next line.
    if (text[at] == '1' && text.find(kCrLf, at) != std::string_view::npos) return true;
    const std::size_t next = text.find(kCrLf, at);
    if (next == std::string_view::npos) return false;
    at = next + kCrLf.size();
  }
  return false;
}

bool RunReport::Wrote(OutputKind kind) const { return std::find(Written.begin(), Written.end(), kind) != Written.end(); }

void ExportFiles(std::string_view strVornex, const std::string& OutFileName, std::string& ErrMsg, const Options& opt,
                 const RunEnvironment& env, RunReport& report) {
  ErrMsg.clear();
  report = RunReport{};
  try {
    Run run(opt, env, report, ErrMsg);
    run.Go(strVornex, OutFileName);
  } catch (const std::exception& e) {
    ErrMsg = std::string(e.what()) + std::string(kCrLf) + kNoFileChanged;
  }
}

}  // namespace Export
