/*
 * Decides whether a picture file may be placed, charging its pixels to the current run's budget.
 * PictureProblem asks the RunPictures that gCurrent points to, or checks the file directly when
 * there is none. Admit looks for a remembered answer under the file's stat data before it decodes
 * anything.
 */
#include "page_builder/RunPictures.h"

#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "IDFile.h"
#include "page_builder/ImagePlacement.h"
#include "page_builder/PathStatus.h"

namespace {

RunPictures* gCurrent = nullptr;

// A number of pixels in millions, with one decimal when it has one: "30.4 million", "1000 million".
std::string Millions(int64_t pixels) {
  // Adding half a tenth rounds to the nearest tenth: 30,449,999 gives 304, shown as "30.4
  // million".
  const int64_t tenths = (pixels + 50000) / 100000;
  char text[48];
  if (tenths % 10 == 0)
    std::snprintf(text, sizeof text, "%lld million", static_cast<long long>(tenths / 10));
  else
    std::snprintf(text, sizeof text, "%lld.%lld million", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
  return text;
}

}  // namespace

RunPictures::RunPictures(int64_t pixelBudget) : fBudget(pixelBudget < 1 ? 1 : pixelBudget), fOuter(gCurrent) {
  gCurrent = this;
}

// Nested runs must end in reverse order of opening, or gCurrent would point to the wrong run.
RunPictures::~RunPictures() { gCurrent = fOuter; }

RunPictures* RunPictures::Current() { return gCurrent; }

PMString RunPictures::Admit(const PMString& file) {
  struct stat st;
  // A file the system cannot tell is checked on its own each time (it is read nowhere else).
  if (!PathStatus(file.GetUTF8String(), true, &st)) return ImageFileProblem(IDFile(file));
  const FileKey key{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                    static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
  const auto known = fAnswers.find(key);
  if (known != fAnswers.end()) return known->second;

  int64_t pixels = 0;
  PMString answer = ImageFileProblem(IDFile(file), &pixels);
  ++fDecoded;
  if (answer.IsEmpty()) {
    // Subtracting avoids overflow in fPlaced + pixels. An exact fit passes: with a budget of 100
    // and 60 placed, 40 is admitted and 41 refused.
    if (pixels > fBudget - fPlaced) {
      const std::string why = "its " + Millions(pixels) + " pixels would take the run's pictures past their budget of " +
                              Millions(fBudget) + " pixels (MaxPictureMegapixels in config.ini), " +
                              Millions(fPlaced) + " of which the pictures placed before it take";
      answer = PMString(why.c_str(), kFalse);
    } else {
      fPlaced += pixels;
    }
  }
  // Failures and refusals are kept too; a smaller picture met later may still fit.
  fAnswers.emplace(key, answer);
  return answer;
}

PMString PictureProblem(const PMString& file) {
  RunPictures* run = RunPictures::Current();
  return run ? run->Admit(file) : ImageFileProblem(IDFile(file));
}
