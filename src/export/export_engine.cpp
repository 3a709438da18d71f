// The export engine (see export_engine.h).
#include "export/export_engine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>

#include "common/get_dir.h"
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

class Run {
 public:
  Run(const Options& opt, const RunEnvironment& env, RunReport& report, std::string& errMsg)
      : opt_(opt), env_(env), report_(report), err_(errMsg) {}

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

    const std::vector<std::string_view> lines = Text::SplitCrLfViews(text);
    std::vector<long> starts;
    std::vector<std::string> pids;
    long count = 0;
    WriteDesc::IndexDatasheetViews(lines, starts, pids, count);
    report_.Stations = count;
    if (env_.Progress) env_.Progress->Show(kProcessingCaption, kProcessingLine, kProcessingInfo, count);

    if (!CheckTargets() || !OpenOutputs(count)) return;
    const std::string folder = GetDir::GetDirName(env_.DatFile);
    const std::unordered_set<std::string> pictures =
        env_.DatFile.empty() ? std::unordered_set<std::string>{} : modVornex::PictureNames(folder.empty() ? "." : folder);

    const long step = std::max(1L, (count + kProgressSteps - 1) / kProgressSteps);
    WriteDesc::DescRecord rec;
    Carry carry;
    for (long i = 1; i <= count; ++i) {
      if (env_.Progress && (i % step == 0 || i == count)) env_.Progress->SetValue(i);
      const std::string& pid = pids[static_cast<std::size_t>(i)];
      WriteDesc::ClearDescRecord(rec);
      std::string parseErr;
      WriteDesc::ParseDatasheetViews(rec, pid, lines, starts[static_cast<std::size_t>(i)], true, true, true, parseErr);
      const bool found = parseErr.empty();
      if (!found) {
        // Any other parse error is a support file the parser could not read:
        // every later station would be wrong the same way.
        if (parseErr != WriteDesc::kDataNotFound) return Fail(parseErr);
        Note(pid, parseErr);
      }
      StationValues v = ComputeStation(rec, run_, pictures);
      carry.Apply(v);
      // A datasheet that was not found has no position to complain about.
      if (found)
        for (const std::string& p : v.Problems) Note(pid, p);
      const StationInput in{i, pid, rec, v};
      StationNotes notes;
      std::string err;
      for (auto& o : outputs_)
        if (!o->Station(in, notes, err)) return Fail(err);
      if (notes.WroteGridTexts)
        for (const std::string& p : WideGridProblems(v)) Note(pid, p);
    }
    if (count > 0) WriteDesc::CurDesc = rec;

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
