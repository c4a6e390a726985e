// What the plug-in's tests read of a text frame's story: the story, its text and the paragraph
// style at a position ("(none)" without a story).
#pragma once

#include <string>

#include "ITextModel.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "UIDRef.h"
#include "UtilsBoss.h"

namespace qvtest {

inline UIDRef StoryOf(const UIDRef& frame) {
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  return text ? text->GetStory(frame) : UIDRef();
}

inline std::string StoryText(const UIDRef& frame) {
  InterfacePtr<ITextModel> text(StoryOf(frame), kTextModelIID);
  return text ? PMString(text->GetText(0, text->TotalLength())).GetUTF8String() : "(none)";
}

inline std::string StyleAt(const UIDRef& frame, int32 position) {
  InterfacePtr<ITextModel> text(StoryOf(frame), kTextModelIID);
  return text ? text->GetParagraphStyleAt(position).GetUTF8String() : "(none)";
}

}  // namespace qvtest
