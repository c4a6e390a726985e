/*
 * An edit cuts runs at its ends with SplitAt, so that it works on whole runs, then moves the later
 * ends with Shift and joins equal neighbours at the seams with Merge. A run stores where it ends
 * and not its length, which is why a change of length has to reach the runs behind it. Between the
 * cut and the join the runs may break the rule that Valid tests.
 */
#include "CharRecords.h"

namespace host::doc {

void CharRecords::Assign(int32 count, const CharInfo& info) {
  fRuns.clear();
  Append(count, info);
}

void CharRecords::Append(int32 count, const CharInfo& info) {
  if (count <= 0) return;
  if (!fRuns.empty() && fRuns.back().info == info)
    fRuns.back().end += count;
  else
    fRuns.push_back(Run{Size() + count, info});
  assert(Valid());
}

void CharRecords::Insert(int32 position, int32 count, const CharInfo& info) {
  if (count <= 0) return;
  position = std::clamp(position, 0, Size());
  // Within a run of the same record, or at the end of one: that run grows.
  const size_t at = position < Size() ? RunAt(position) : fRuns.size();
  if (at < fRuns.size() && fRuns[at].info == info) {
    Shift(at, count);
    return;
  }
  if (at > 0 && RunStart(at) == position && fRuns[at - 1].info == info) {
    Shift(at - 1, count);
    return;
  }
  // Otherwise a run of its own, between neighbours of other records.
  const size_t run = SplitAt(position);
  fRuns.insert(fRuns.begin() + static_cast<std::ptrdiff_t>(run), Run{position, info});
  // The new run goes in empty and gets its length from the shift: 3 characters at 4 in one run of
  // 10 give the ends 4, 4, 10 and then 4, 7, 13.
  Shift(run, count);
  assert(Valid());
}

void CharRecords::Insert(int32 position, const CharRecords& other) {
  if (other.Empty()) return;
  position = std::clamp(position, 0, Size());
  const size_t run = SplitAt(position);
  fRuns.insert(fRuns.begin() + static_cast<std::ptrdiff_t>(run), other.fRuns.begin(), other.fRuns.end());
  const size_t after = run + other.fRuns.size();
  // The ends of other count from its own start.
  for (size_t r = run; r < after; ++r) fRuns[r].end += position;
  Shift(after, other.Size());
  Merge(run, after);
  assert(Valid());
}

void CharRecords::Erase(int32 position, int32 count) {
  position = std::clamp(position, 0, Size());
  count = std::clamp(count, 0, Size() - position);
  if (count == 0) return;
  const size_t first = SplitAt(position);
  // The second cut falls behind the first, so first still holds.
  const size_t last = SplitAt(position + count);
  fRuns.erase(fRuns.begin() + static_cast<std::ptrdiff_t>(first), fRuns.begin() + static_cast<std::ptrdiff_t>(last));
  Shift(first, -count);
  // Erasing brings two runs together, first - 1 and first, which may be equal.
  Merge(first, first);
  assert(Valid());
}

CharRecords CharRecords::Slice(int32 from, int32 to) const {
  CharRecords slice;
  ForEachRun(from, to, [&](int32, int32 end, const CharInfo& info) {
    slice.fRuns.push_back(Run{end - std::max(from, 0), info});
  });
  return slice;
}

size_t CharRecords::SplitAt(int32 position) {
  if (position >= Size()) return fRuns.size();
  const size_t run = RunAt(position);
  if (RunStart(run) == position) return run;
  fRuns.insert(fRuns.begin() + static_cast<std::ptrdiff_t>(run), Run{position, fRuns[run].info});
  return run + 1;
}

void CharRecords::Merge(size_t first, size_t last) {
  if (fRuns.empty()) return;
  const size_t from = first > 0 ? first - 1 : 0;
  // An edit at the end names the run count as last, one past the last index.
  const size_t to = std::min(last, fRuns.size() - 1);
  if (from >= to) return;
  size_t kept = from;
  for (size_t r = from + 1; r <= to; ++r) {
    if (fRuns[r].info == fRuns[kept].info)
      fRuns[kept].end = fRuns[r].end;
    else
      fRuns[++kept] = fRuns[r];
  }
  fRuns.erase(fRuns.begin() + static_cast<std::ptrdiff_t>(kept + 1), fRuns.begin() + static_cast<std::ptrdiff_t>(to + 1));
}

bool CharRecords::Valid() const {
  for (size_t r = 0; r < fRuns.size(); ++r) {
    if (fRuns[r].end <= RunStart(r)) return false;
    if (r > 0 && fRuns[r].info == fRuns[r - 1].info) return false;
  }
  return true;
}

}  // namespace host::doc
