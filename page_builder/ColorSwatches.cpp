/*
 * Turns a colour text into the UID of a swatch or colour in a document, and words the error for a
 * text that could not be taken as written. ResolveColorSwatch chooses one of three readers. Each
 * looks the whole text up through FindNamedSwatch and goes on to CreateColor only on a miss,
 * handing over the SwatchPlace that the look-up filled. ColorTextProblem cuts and checks with the
 * same helpers as the readers, so a change to CutCmyk, CmykComponent or WellFormedHex alters both
 * the colour and its message. Nothing is kept between calls.
 */
#include "page_builder/ColorSwatches.h"

#include <algorithm>

#include "CmdUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "InterfacePtr.h"
#include "UIDList.h"

namespace {

// The document's swatch list and the workspace that carries it.
struct SwatchPlace {
  // Serves twice: the swatch list is queried from it, and CreateColor passes it to both commands
  // as their target.
  UIDRef workspace;
  InterfacePtr<ISwatchList> list;
};

// On false the place may be half filled (a workspace but no list), so the caller must test the
// result before using it.
bool FindSwatchList(const UIDRef& document, SwatchPlace& place) {
  InterfacePtr<IDocument> doc(document, kDocumentIID);
  if (!doc) return false;
  place.workspace = doc->GetDocWorkSpace();
  if (!place.workspace.IsValid()) return false;
  place.list = InterfacePtr<ISwatchList>(place.workspace, kSwatchListIID);
  return place.list != nullptr;
}

// The shared first steps: an empty text, or a document without swatch list, gives kInvalidUID;
// a swatch named by the whole text is the answer (found set).
UID FindNamedSwatch(const UIDRef& document, const WideString& text, SwatchPlace& place, bool& ready) {
  // Tells apart the two meanings of kInvalidUID: with ready false the caller has to stop, with
  // ready true the name is merely not in the list and a colour may be made.
  ready = false;
  if (text.IsEmpty() || !FindSwatchList(document, place)) return kInvalidUID;
  ready = true;
  return place.list->FindSwatch(PMString(text));
}

// Makes a colour with the new-colour command (named when name is not empty) and, when asked,
// adds it to the swatch list with the add-swatches command; then a swatch named by the text is
// preferred to the new colour. A command or data that cannot be made ends with what was reached.
UID CreateColor(SwatchPlace& place, int32 space, const K2Vector<PMReal>& components, const PMString& name,
                bool addToList, const WideString& text) {
  // Returns up to the new-colour command answer kInvalidUID; once result holds the new colour, a
  // failure in the add step still answers that colour, only unlisted.
  UID result = kInvalidUID;
  InterfacePtr<ICommand> newColor(CmdUtils::CreateCommand(kNewColorCmdBoss));
  if (!newColor) return result;
  InterfacePtr<IUIDData> listData(newColor, kUIDDataIID);
  InterfacePtr<IColorData> colorData(newColor, kColorDataIID);
  InterfacePtr<IBoolData> flag(newColor, kColorFlagDataIID);
  if (!listData || !colorData || !flag) return result;
  listData->Set(place.workspace);
  // The string data is queried for a named colour only, so its absence cannot stop an unnamed one.
  if (!name.IsEmpty()) {
    InterfacePtr<IStringData> nameData(newColor, kStringDataIID);
    if (!nameData) return result;
    nameData->Set(name);
  }
  colorData->SetColorData(space, components);
  flag->Set(kFalse);
  CmdUtils::ProcessCommand(newColor);
  // The command's item list holds the new colour only after processing, and it is what decides
  // here whether one was made.
  const UIDList* made = newColor->GetItemList();
  if (made && made->Length() > 0) result = made->At(0);
  if (!addToList || result == kInvalidUID) return result;

  InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddSwatchesCmdBoss));
  if (!add) return result;
  InterfacePtr<IUIDData> addList(add, kUIDDataIID);
  if (!addList) return result;
  addList->Set(place.workspace);
  add->SetItemList(UIDList(UIDRef(place.workspace.GetDataBase(), result)));
  CmdUtils::ProcessCommand(add);
  // The look-up made before the colour existed found nothing, so it is repeated now that the list
  // has changed.
  const UID listed = place.list->FindSwatch(PMString(text));
  return listed != kInvalidUID ? listed : result;
}

// The number at the start of the piece divided by 100; 0 for a piece that is no number or a
// percentage outside 0 to 100 (then *usable is cleared).
PMReal CmykComponent(const std::u16string& text, int32 start, int32 end, bool* usable = nullptr) {
  // Cleared first, so that each early return below reports the piece as unusable without further
  // work.
  if (usable) *usable = false;
  // The end is exclusive. This check keeps substr within the text, which would throw for a start
  // beyond its size.
  if (start < 0 || end < start || end > static_cast<int32>(text.size())) return 0.0;
  PMString piece(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  int32 error = kSuccess;
  const double value = piece.GetAsDouble(&error);
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused as
  // well.
  if (error != kSuccess || !(value >= 0.0 && value <= 100.0)) return 0.0;
  if (usable) *usable = true;
  return value / 100.0;
}

// The four components of a CMYK text as its reading cuts them: (start, end) of each, (-1, -1)
// for one whose markers are missing or out of order.
struct CmykParts {
  // Offsets of the number itself, after the two units of its marker; the end is exclusive.
  int32 start[4];
  int32 end[4];
};
// For "c=50;m=0;y=100;k=25;" the markers lie at 0, 5, 9 and 15, so the pieces are [2,5), [7,9),
// [11,15) and [17,20). Black has no following marker and ends at the text's size, 20, as that is
// less than 15 + 18.
CmykParts CutCmyk(const std::u16string& text) {
  const auto at = [&text](const char16_t* marker) {
    const size_t position = text.find(marker);
    return position == std::u16string::npos ? -1 : static_cast<int32>(position);
  };
  const int32 c = at(u"c="), m = at(u"m="), y = at(u"y="), k = at(u"k=");
  const int32 blackEnd = k < 0 ? -1 : std::min(static_cast<int32>(text.size()), k + 2 + 16);
  CmykParts parts{{-1, -1, -1, -1}, {-1, -1, -1, -1}};
  // Each piece ends where the next marker starts, so one missing marker costs two components:
  // "c=10;y=20;k=5;" has no "m=", which leaves magenta without a start and cyan without an end.
  const int32 starts[4] = {c, m, y, k}, ends[4] = {m, y, k, blackEnd};
  for (int i = 0; i < 4; ++i)
    if (starts[i] >= 0 && ends[i] >= starts[i] + 2) {
      parts.start[i] = starts[i] + 2;
      parts.end[i] = ends[i];
    }
  return parts;
}


// The value 0 to 15 of one digit in either case ('b' and 'B' give 11), or -1, which WellFormedHex
// relies on to refuse a text.
int32 HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// "#" and six hexadecimal digits at its start (the reading takes the six units after the first).
bool16 WellFormedHex(const std::u16string& text) {
  // The size is tested first because the loop reads up to index 6. Units after the seventh are not
  // looked at, so a longer text can pass.
  bool wellFormed = text.size() >= 7;
  for (size_t i = 1; wellFormed && i <= 6; ++i) wellFormed = HexDigit(text[i]) >= 0;
  return wellFormed ? kTrue : kFalse;
}

}  // namespace

UID ResolveColorSwatch(const UIDRef& document, WideString colorText) {
  // The markers are sought anywhere in the text, so a name such as "Magic=1" goes to the CMYK
  // reader; it is still found there if the document has a swatch of that name.
  if (colorText.IndexOf(WideString("c=")) >= 0) return ParseCmykColor(document, colorText);
  if (colorText.IndexOf(WideString("#")) >= 0) return ParseHexColor(document, colorText);
  return FindOrCreateSwatchByName(document, colorText);
}

UID ParseCmykColor(const UIDRef& document, WideString colorText) {
  SwatchPlace place;
  bool ready = false;
  const UID found = FindNamedSwatch(document, colorText, place, ready);
  // Covers both ends of the look-up: a swatch that was found, or kInvalidUID when there is nothing
  // to work on.
  if (!ready || found != kInvalidUID) return found;

  const std::u16string& text = colorText.GetUTF16();
  const CmykParts parts = CutCmyk(text);
  K2Vector<PMReal> components;
  // Pushes four components in the order c, m, y, k whatever the text lacks, since an unplaced
  // piece counts as 0.
  for (int i = 0; i < 4; ++i)
    components.push_back(parts.start[i] >= 0 ? CmykComponent(text, parts.start[i], parts.end[i]) : PMReal(0.0));
  const bool addToList = text.find(u';') == std::u16string::npos;
  return CreateColor(place, IColorData::kCMYK, components, PMString(), addToList, colorText);
}

UID ParseHexColor(const UIDRef& document, WideString colorText) {
  SwatchPlace place;
  bool ready = false;
  const UID found = FindNamedSwatch(document, colorText, place, ready);
  if (!ready || found != kInvalidUID) return found;

  const std::u16string& text = colorText.GetUTF16();
  K2Vector<PMReal> components{1.0, 0.0, 0.0};  // red, for a text that is no "#RRGGBB"
  // Two digits make one component: "#FF8000" gives 255, 128 and 0, which become 1.0, about 0.502
  // and 0.0. HexDigit cannot return -1 here because the check has passed.
  if (WellFormedHex(text))
    for (size_t i = 0; i < 3; ++i)
      components[i] = (HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i])) / 255.0;
  return CreateColor(place, IColorData::kRGB, components, PMString(), false, colorText);
}

UID FindOrCreateSwatchByName(const UIDRef& document, WideString colorText) {
  SwatchPlace place;
  bool ready = false;
  const UID found = FindNamedSwatch(document, colorText, place, ready);
  if (!ready || found != kInvalidUID) return found;
  PMString name(colorText);
  // Marks the name as literal text, so that the host does not look it up in its string tables.
  name.SetTranslatable(kFalse);
  const UID made = CreateColor(place, IColorData::kCMYK, K2Vector<PMReal>{0.5, 0.5, 0.5, 0.5}, name, true, colorText);
  // Asks for the swatch by its name once more and falls back to what CreateColor reached, which
  // may be kInvalidUID.
  const UID listed = place.list->FindSwatch(name);
  return listed != kInvalidUID ? listed : made;
}

// Has to make the same two tests as ResolveColorSwatch; if they drift apart, ColorTextError
// describes a reading that did not take place.
bool16 IsSwatchNameText(const WideString& colorText) {
  return colorText.IndexOf(WideString("c=")) < 0 && colorText.IndexOf(WideString("#")) < 0 ? kTrue : kFalse;
}

PMString ColorTextProblem(const WideString& colorText) {
  PMString problem;
  problem.SetTranslatable(kFalse);
  const std::u16string& text = colorText.GetUTF16();
  if (colorText.IndexOf(WideString("c=")) >= 0) {
    // In the order of the CmykParts arrays, as the same index serves both.
    static const char* const kNames[4] = {"cyan", "magenta", "yellow", "black"};
    const CmykParts parts = CutCmyk(text);
    // Ends at the first component with a problem, so "c=150;m=200;y=0;k=0;" is reported for cyan
    // alone.
    for (int i = 0; i < 4 && problem.IsEmpty(); ++i) {
      bool usable = false;
      if (parts.start[i] >= 0) CmykComponent(text, parts.start[i], parts.end[i], &usable);
      if (usable) continue;
      problem.Append(PMString("its ", kFalse));
      problem.Append(PMString(kNames[i], kFalse));
      // A start of -1 means CutCmyk found no piece to quote, so the message speaks of the markers
      // instead.
      if (parts.start[i] < 0) {
        problem.Append(PMString(" has no place of its own among the markers c=, m=, y= and k=", kFalse));
      } else {
        problem.Append(PMString(" \"", kFalse));
        problem.Append(PMString(text.substr(static_cast<size_t>(parts.start[i]),
                                            static_cast<size_t>(std::max(0, parts.end[i] - parts.start[i])))));
        problem.Append(PMString("\" is no percentage from 0 to 100", kFalse));
      }
      problem.Append(PMString("; 0 is used", kFalse));
    }
  } else if (colorText.IndexOf(WideString("#")) >= 0 && !WellFormedHex(text)) {
    problem.Append(PMString("is no \"#\" and six hexadecimal digits; red is used", kFalse));
  }
  return problem;
}

PMString ColorTextError(const WideString& tag, const char* attribute, const WideString& colorText, bool16 found,
                        UID resolved) {
  // A swatch of the whole text was used as it stands, even if the text looks like CMYK or "#", so
  // there is nothing to report. The caller has to find this out before resolving, because
  // resolving a name can create the swatch.
  if (found) return PMString();
  PMString why;
  why.SetTranslatable(kFalse);
  if (IsSwatchNameText(colorText)) {
    why.Append(PMString("the document has no swatch \"", kFalse));
    why.Append(PMString(colorText));
    why.Append(PMString(resolved != kInvalidUID ? "\"; a new swatch of that name, CMYK 50/50/50/50, is used"
                                                : "\"; the colour is left as it is",
                        kFalse));
  } else {
    why = ColorTextProblem(colorText);
  }
  // An empty reason means a CMYK or "#" text was read as written; returning here avoids a message
  // with a heading and no content.
  if (why.IsEmpty()) return why;
  // For tag Box, attribute fill and text Sky the message starts: Box fill="Sky": and the reason
  // follows.
  PMString message(tag);
  message.SetTranslatable(kFalse);
  message.Append(PMString(" ", kFalse));
  message.Append(PMString(attribute, kFalse));
  message.Append(PMString("=\"", kFalse));
  message.Append(PMString(colorText));
  message.Append(PMString("\": ", kFalse));
  message.Append(why);
  return message;
}
