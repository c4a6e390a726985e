// The records of a story's characters (paragraph style, character style, attribute set, anchor),
// kept as runs: the characters of one record are one run however many they are. Adjacent runs
// always hold different records and no run is empty, so a story set in few styles has few runs
// whatever its length, and an edit touches runs, not characters.
#pragma once

#include <algorithm>
#include <cassert>
#include <vector>

#include "HostTypes.h"

namespace host::doc {

// The record of a character: paragraph style, character style and local attribute set (indexes
// into the story's tables; 0 is "none"), and the object anchored at an anchor character (0: none).
struct CharInfo {
  int32 paraStyle = 0;
  int32 charStyle = 0;
  int32 attrs = 0;
  uint32 anchor = 0;
  bool operator==(const CharInfo& o) const {
    return paraStyle == o.paraStyle && charStyle == o.charStyle && attrs == o.attrs && anchor == o.anchor;
  }
  bool operator!=(const CharInfo& o) const { return !(*this == o); }
};

class CharRecords {
 public:
  // A run ends before the character at end; it starts where the run before it ends (the first at 0).
  struct Run {
    int32 end = 0;
    CharInfo info;
  };

  int32 Size() const { return fRuns.empty() ? 0 : fRuns.back().end; }
  bool Empty() const { return fRuns.empty(); }
  // The record of the character at the position (0 <= position < Size()).
  const CharInfo& At(int32 position) const { return fRuns[RunAt(position)].info; }
  const CharInfo& Back() const { return fRuns.back().info; }

  const std::vector<Run>& Runs() const { return fRuns; }
  int32 RunStart(size_t run) const { return run == 0 ? 0 : fRuns[run - 1].end; }
  // The index of the run that holds the position (0 <= position < Size()).
  size_t RunAt(int32 position) const {
    return static_cast<size_t>(std::upper_bound(fRuns.begin(), fRuns.end(), position,
                                                [](int32 p, const Run& r) { return p < r.end; }) -
                               fRuns.begin());
  }
  // visit(start, end, info) for every run over [from, to), cut to that range, in order.
  template <class F>
  void ForEachRun(int32 from, int32 to, F visit) const {
    from = std::max(from, 0);
    to = std::min(to, Size());
    if (from >= to) return;
    for (size_t r = RunAt(from); r < fRuns.size() && RunStart(r) < to; ++r)
      visit(std::max(from, RunStart(r)), std::min(to, fRuns[r].end), fRuns[r].info);
  }
  template <class F>
  void ForEachRun(F visit) const {
    ForEachRun(0, Size(), visit);
  }

  // count characters of one record, and nothing else.
  void Assign(int32 count, const CharInfo& info);
  // count characters of the record after the last.
  void Append(int32 count, const CharInfo& info);
  // count characters of the record at the position (0 .. Size()); those from there on move after them.
  void Insert(int32 position, int32 count, const CharInfo& info);
  // The records of other at the position (0 .. Size()).
  void Insert(int32 position, const CharRecords& other);
  void Erase(int32 position, int32 count);
  // The records of the characters [from, to), on their own.
  CharRecords Slice(int32 from, int32 to) const;
  // Changes the records of the characters [from, to): change(CharInfo&) is called once for each
  // run of the range (the runs at its ends cut at its ends); equal runs then become one.
  template <class F>
  void Update(int32 from, int32 to, F change) {
    from = std::max(from, 0);
    to = std::min(to, Size());
    if (from >= to) return;
    const size_t first = SplitAt(from);
    const size_t last = SplitAt(to);
    for (size_t r = first; r < last; ++r) change(fRuns[r].info);
    Merge(first, last);
    assert(Valid());
  }
  // Changes every record.
  template <class F>
  void UpdateAll(F change) {
    Update(0, Size(), change);
  }
  void SetAnchor(int32 position, uint32 anchor) {
    Update(position, position + 1, [anchor](CharInfo& c) { c.anchor = anchor; });
  }

  // Reads the records of characters one after the other: a position at or just after the last one
  // read is found without a search (a position elsewhere is searched for). Valid while the records
  // are not changed.
  class Reader {
   public:
    explicit Reader(const CharRecords& records) : fRecords(&records) {}
    const CharInfo& At(int32 position) {
      const std::vector<Run>& runs = fRecords->fRuns;
      if (fRun >= runs.size() || position >= runs[fRun].end || position < fRecords->RunStart(fRun)) {
        if (fRun + 1 < runs.size() && position >= runs[fRun].end && position < runs[fRun + 1].end)
          ++fRun;
        else
          fRun = fRecords->RunAt(position);
      }
      return runs[fRun].info;
    }

   private:
    const CharRecords* fRecords;
    size_t fRun = 0;
  };

  // Whether every run holds a character and differs from the run before it.
  bool Valid() const;

 private:
  // Makes the position the start of a run and answers that run's index (the run count at the end).
  size_t SplitAt(int32 position);
  // Makes equal neighbours one run among the runs first - 1 .. last (those an edit touched).
  void Merge(size_t first, size_t last);
  void Shift(size_t from, int32 delta) {
    for (size_t r = from; r < fRuns.size(); ++r) fRuns[r].end += delta;
  }

  std::vector<Run> fRuns;
};

}  // namespace host::doc
