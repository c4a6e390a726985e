// The pictures one publishing run places. Each picture file is read and decoded once, for its
// check (ImageFileProblem), however many frames of however many documents of the run place it;
// the pixels of the different pictures placed add up against the run's pixel budget, and a
// picture that would take them past it is not placed (each frame that names it stays empty, with
// an error saying so). The run opens one for its length, and Current() answers it meanwhile; a
// build outside a run (a render) checks each file by itself and has no budget.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "PMString.h"

class RunPictures {
 public:
  // The pixels a run places when config.ini sets no other budget: the different pictures of a
  // run, decoded once each, at most this many pixels together.
  static constexpr int64_t kDefaultPixelBudget = int64_t{1000} * 1000 * 1000;

  // Opens the run's pictures with its budget in pixels (at least 1); Current() is this until it
  // goes. Runs nest: the one opened last is current.
  explicit RunPictures(int64_t pixelBudget);
  ~RunPictures();
  RunPictures(const RunPictures&) = delete;
  RunPictures& operator=(const RunPictures&) = delete;

  // The pictures of the run going on; null outside a run.
  static RunPictures* Current();

  // Why the file (a path the builders found) is not placed in this run, "" when it is. The first
  // time the run meets the file (the same file by any path, while its size and time of change
  // stay) it is decoded (ImageFileProblem) and, when it decodes, its pixels are counted against
  // the budget; a picture that would take the run past the budget is not counted and is refused,
  // now and for every later frame that names it. The answer is the same for every frame that
  // names the file.
  PMString Admit(const PMString& file);

  int64_t Budget() const { return fBudget; }
  // The pixels of the different pictures admitted so far, and how many files were decoded.
  int64_t PixelsPlaced() const { return fPlaced; }
  int32_t FilesDecoded() const { return fDecoded; }

 private:
  // A file as the system knows it: device, inode, size and time of change.
  using FileKey = std::tuple<uint64_t, uint64_t, int64_t, int64_t, int64_t>;
  std::map<FileKey, PMString> fAnswers;
  int64_t fBudget;
  int64_t fPlaced = 0;
  int32_t fDecoded = 0;
  RunPictures* fOuter;
};

// Why the file cannot be placed: RunPictures::Current()'s answer in a run, else ImageFileProblem.
PMString PictureProblem(const PMString& file);
