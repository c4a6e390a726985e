// Story text: the readers that turn ParagraphStyle elements of publish XML, with their
// character-style runs, Format runs, special characters, text variables, hyperlinks, inline
// objects and tables, into styled story text, and the text operations under them.
#include "page_builder/StoryText.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "CmdUtils.h"
#include "HostIds.h"
#include "IAnchoredObjects.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHyperlinks.h"
#include "IObjectStyles.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/TextFrameOptions.h"

namespace {

bool IsHighSurrogate(UTF16TextChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(UTF16TextChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

IStyleGroupManager* QueryStyles(const UIDRef& workspace, PMIID manager) {
  return workspace.IsValid() ? static_cast<IStyleGroupManager*>(InstantiateUIDRef(workspace, manager)) : nullptr;
}

// The name of a style of the manager, for a story's runs (which keep styles by name).
PMString StyleName(const IStyleGroupManager* styles, UID style) {
  return styles ? styles->GetStyleName(style) : PMString();
}

// The name of a style of the manager's kind in the workspace.
PMString StyleNameIn(const UIDRef& workspace, PMIID manager, UID style) {
  InterfacePtr<IStyleGroupManager> styles(QueryStyles(workspace, manager));
  return StyleName(styles.get(), style);
}

// The name of a style of the manager's kind in the story's workspace.
PMString StyleName(const UIDRef& story, PMIID manager, UID style) {
  return StyleNameIn(WorkspaceOfStory(story), manager, style);
}

// Processes a command; the host's error code, 1 when there is none.
ErrorCode Process(ICommand* made) {
  InterfacePtr<ICommand> command(made);
  return command ? CmdUtils::ProcessCommand(command) : ErrorCode(1);
}

// Applies the paragraph and the character style (each unless kInvalidUID) over the range.
void ApplyStyles(const UIDRef& story, int32 start, int32 length, UID paragraphStyle, UID characterStyle) {
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  if (!commands) return;
  if (paragraphStyle != kInvalidUID)
    Process(commands->ApplyParagraphStyleCmd(start, length, StyleName(story, kParaStyleGroupManagerIID, paragraphStyle)));
  if (characterStyle != kInvalidUID)
    Process(commands->ApplyCharacterStyleCmd(start, length, StyleName(story, kCharStyleGroupManagerIID, characterStyle)));
}

void EnsureStyle(const UIDRef& workspace, const WideString& name, ClassID command, int32 type) {
  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(command));
  if (!create) return;
  InterfacePtr<INewStyleCmdData> info(create, kNewStyleCmdDataIID);
  if (!info) return;
  info->SetStyleInfo(kInvalidUID, kInvalidUID, PMString(name), type, 0);
  create->SetItemList(UIDList(workspace));
  CmdUtils::ProcessCommand(create);
}

// The style of that name among the manager's, made when the document lacks it (then *made is
// set, when given); kInvalidUID when it cannot be had.
UID FindOrMakeStyle(const UIDRef& workspace, IStyleGroupManager* styles, const WideString& name, bool paragraph,
                    bool* made = nullptr) {
  if (made) *made = false;
  if (!styles) return kInvalidUID;
  const PMString styleName(name);
  UID style = styles->FindByName(styleName);
  if (style != kInvalidUID) return style;
  (paragraph ? EnsureParagraphStyle : EnsureCharacterStyle)(workspace, name);
  if (made) *made = true;
  return styles->FindByName(styleName);
}

UID FindOrMakeStyle(const UIDRef& workspace, PMIID manager, const WideString& name, bool paragraph,
                    bool* made = nullptr) {
  InterfacePtr<IStyleGroupManager> styles(QueryStyles(workspace, manager));
  return FindOrMakeStyle(workspace, styles.get(), name, paragraph, made);
}


// GetTextRangeText for ranges of one model, appended where they go, with one read of the model
// for all of them: the span from the character before the lowest start to the one after the
// highest end, the character on each side of a range and a range's own characters taken from
// there. A range the model does not hold appends nothing.
class SpanText {
 public:
  // The span that holds [low, high) and the characters about it (low and high the least start and
  // the greatest end of the ranges to be read; a range outside the model is never read).
  SpanText(const ITextModel* model, int32 low, int32 high) {
    if (!model || low < 0 || high < low) return;
    fTotal = model->TotalLength();
    high = std::min(high, fTotal);
    if (low > high) return;
    fFrom = low > 0 ? low - 1 : 0;
    const int32 to = high < fTotal ? high + 1 : high;
    fText = model->GetText(fFrom, to - fFrom);
    fRead = true;
  }
  // The range's text appended to out; a range that ends or starts inside a surrogate pair takes
  // the whole character.
  void Append(int32 start, int32 end, std::u16string& out) const {
    if (!fRead || start < 0 || end < start || end > fTotal) return;
    size_t first = Index(start), last = Index(end);
    if (start > 0 && start < fTotal && IsLowSurrogate(At(start)) && IsHighSurrogate(At(start - 1))) --first;
    if (end > 0 && end < fTotal && IsLowSurrogate(At(end)) && IsHighSurrogate(At(end - 1))) ++last;
    out.append(fText.GetUTF16(), first, last - first);
  }

 private:
  size_t Index(int32 position) const { return static_cast<size_t>(position - fFrom); }
  char16_t At(int32 position) const { return fText.GetUTF16()[Index(position)]; }

  bool fRead = false;
  int32 fTotal = 0;
  int32 fFrom = 0;
  WideString fText;  // as the model gave it
};

WideString RangeText(const ITextModel* model, int32 start, int32 end) {
  std::u16string text;
  SpanText(model, start, end).Append(start, end, text);
  return WideString(std::move(text));
}

// The characters the story holds about a position, as InsertInto reads them before it inserts
// there: the one before the position and the one at it (at 0, the first two of the story).
WideString AroundOf(const ITextModel* model, int32 position) { return model->GetText(position - 1, 2); }

// InsertInto with the characters about the position read already (AroundOf, before inserting).
// Inserted text takes the record of the character before it, local attributes included: the text
// of a publish file has none until its Format gives them (Formats go on once their paragraph
// stands), so those it took are taken off again, and a Format covers its own characters and no
// others.
ErrorCode InsertAround(const ITextModel* model, ITextModelCmds* commands, const WideString& text, int32 position,
                       const WideString& around) {
  // An empty text changes nothing, and a command that fails for it would stop the sequence it
  // runs in; a position between the two halves of a surrogate pair would split the character.
  if (text.IsEmpty()) return kSuccess;
  if (position > 0 && around.CharCount() == 2 && IsHighSurrogate(around[0]) && IsLowSurrogate(around[1])) return 1;
  const ErrorCode inserted = Process(commands->InsertCmd(position, text));
  if (inserted != kSuccess) return inserted;
  for (const auto& taken : model->GetAttributesAt(position))
    Process(commands->ApplyAttributeCmd(position, text.CharCount(), taken.first, PMString()));
  return kSuccess;
}

// InsertText with the story's text model and commands at hand.
ErrorCode InsertInto(const ITextModel* model, ITextModelCmds* commands, const WideString& text, int32 position) {
  if (!model || !commands) return 1;
  if (text.IsEmpty()) return kSuccess;
  return InsertAround(model, commands, text, position, AroundOf(model, position));
}

// The position of the character whose record the text inserted at the position takes: the one
// before it (the first character's at 0).
int32 TakesRecordOf(int32 position) { return position > 0 ? position - 1 : 0; }

// Whether count characters in the character style held are in the style name already, so that
// applying it would change nothing (a name the story's runs keep once each).
bool HoldsCharacterStyle(const PMString& held, int32 count, const PMString& name) {
  return count > 0 && !name.IsEmpty() && held == name;
}

// Applies the character style over the count characters just inserted at the position, unless
// they are in it already: inserted text takes the record of the character before it, the same
// for all of it, so when its first character is in the style the command would change nothing.
void ApplyCharacterStyleToInserted(const ITextModel* model, ITextModelCmds* commands, int32 position, int32 count,
                                   const PMString& name) {
  if (count > 0 && !name.IsEmpty() && HoldsCharacterStyle(model->GetCharacterStyleAt(position), count, name)) return;
  Process(commands->ApplyCharacterStyleCmd(position, count, name));
}

// The names a story's runs take for a paragraph and a character style (each unless kInvalidUID),
// read once for the text ranges of one container: between two ranges only a child element could
// make or change styles, and after one they are read again.
class RunStyles {
 public:
  RunStyles(const UIDRef& story, UID paragraphStyle, UID characterStyle)
      : fStory(story), fParagraphStyle(paragraphStyle), fCharacterStyle(characterStyle) {}
  void Forget() { fRead = false; }
  // Inserts the text at the position and applies the styles over it in one command sequence, as
  // InsertStyledText does; the position after it, or the position given when the story did not
  // take the text.
  int32 Insert(const WideString& text, int32 position) {
    InterfacePtr<ITextModel> model(fStory, kTextModelIID);
    if (!model) return position;
    CmdUtils::SequenceContext sequence;
    InterfacePtr<ITextModelCmds> commands(fStory, kTextModelCmdsIID);
    if (InsertInto(model, commands, text, position) != kSuccess) return position;
    const int32 count = text.CharCount();
    if (!fRead) {
      const UIDRef workspace = WorkspaceOfStory(fStory);
      if (fParagraphStyle != kInvalidUID)
        fParagraphName = StyleNameIn(workspace, kParaStyleGroupManagerIID, fParagraphStyle);
      if (fCharacterStyle != kInvalidUID)
        fCharacterName = StyleNameIn(workspace, kCharStyleGroupManagerIID, fCharacterStyle);
      fRead = true;
    }
    if (fParagraphStyle != kInvalidUID) Process(commands->ApplyParagraphStyleCmd(position, count, fParagraphName));
    if (fCharacterStyle != kInvalidUID) ApplyCharacterStyleToInserted(model, commands, position, count, fCharacterName);
    return position + count;
  }

 private:
  const UIDRef fStory;
  const UID fParagraphStyle;
  const UID fCharacterStyle;
  bool fRead = false;
  PMString fParagraphName;
  PMString fCharacterName;
};

// A part of a paragraph read at once: its text ranges in the backing story (the paragraph's own
// text is one range; a CharacterStyle run's are its content), the run's style name, and where its
// text stands in the gathered text.
struct ParagraphPart {
  XMLContentItem own;
  K2Vector<XMLContentItem> ranges;
  WideString runStyle;
  XMLReference run;  // the CharacterStyle element of a run
  bool ownText = true;
  size_t at = 0;
  size_t length = 0;
  UID style = kInvalidUID;
  bool kept = true;
};

// Whether every content item of the element is text of at least one character.
bool OnlyText(const K2Vector<XMLContentItem>& content) {
  for (const XMLContentItem& item : content)
    if (!item.isText || item.length <= 0) return false;
  return true;
}

// What a paragraph's reader has at hand for its story: the story's workspace, its text model and
// the workspace's paragraph and character styles.
struct ParagraphContext {
  UIDRef workspace;
  const ITextModel* model;
  IStyleGroupManager* paragraphs;
  IStyleGroupManager* characters;
  AttributeReader* builder;  // that reports a style the document lacks
};

// What ParagraphsAtOnce::Take did with a paragraph.
enum class AtOnce {
  kNotTaken,  // nothing: its content is for the general walk
  kTaken,     // its text, with the break before it, waits to go in with the paragraphs gathered
  kEmpty,     // it has no text to go in and no break before it: its styles are found, nothing waits
};

}  // namespace

// Paragraphs of text and CharacterStyle runs of text only, gathered one after the other into one
// text that goes into the story with one insertion, their styles then applied by range. The story
// ends as it does with each paragraph inserted and styled in turn:
// - inserted text takes the record of the character before it, so a paragraph inserted on its own
//   takes the record of the end of the paragraph before it; here all of the text takes the record
//   of the character before the insertion, and every character that would end in another style
//   than that record's is given it by a command;
// - a paragraph's characters and its end hold its style; the carriage return before the first
//   paragraph (when it has one) ends the paragraph before and holds that paragraph's style, as
//   InsertParagraphEnd gives it; every other carriage return ends the paragraph before it;
// - a character of a part holds the part's character style, and a carriage return the character
//   style of the character before it, as it took that character's record when it went in;
// - local attributes the insertion gave the text are taken off again (InsertAround).
// Styles are found or made, and their reports made, as each paragraph is taken, in the order the
// paragraphs come. A story that refuses the insertion refuses every paragraph gathered, as it
// would refuse each of them at the same place.
struct PageContentBuilder::ParagraphsAtOnce {
  // The characters gathered after which the next paragraph waits for them to go in: the copies of a
  // long story's text an insertion holds stay small.
  static constexpr size_t kMostGathered = size_t(1) << 16;

  bool Empty() const { return fText.empty(); }
  bool Full() const { return fText.size() >= kMostGathered; }
  // Where the story's text would end after the paragraphs gathered.
  int32 End() const { return fPosition + static_cast<int32>(fText.size()); }

  // Takes the paragraph, and the carriage return before it with breakBefore, to go in after those
  // gathered (at the position when none are). A paragraph without breakBefore is taken only while
  // nothing is gathered. kEmpty when it has no text and no break (the caller applies its style).
  AtOnce Take(const UIDRef& story, const ParagraphContext& at, const IIDXMLElement* xml, UID paragraphStyle,
              UID characterStyle, bool breakBefore, int32 position) {
    if (!breakBefore && !Empty()) return AtOnce::kNotTaken;
    if (paragraphStyle == kInvalidUID || characterStyle == kInvalidUID) return AtOnce::kNotTaken;
    const UIDRef backingRef = xml->GetTextModelRef();
    if (backingRef == story) return AtOnce::kNotTaken;  // the paragraph's own text would move as it goes in
    const K2Vector<XMLContentItem> content = xml->GetContent();
    std::vector<ParagraphPart> parts(content.size());
    for (size_t i = 0; i < content.size(); ++i) {
      const XMLContentItem& item = content[i];
      ParagraphPart& part = parts[i];
      if (item.isText) {
        if (item.length <= 0) return AtOnce::kNotTaken;
        part.own = item;
      } else {
        InterfacePtr<IIDXMLElement> child(item.child.Instantiate());
        if (!child || child->GetTagString().GetUTF16() != vocabulary::ReadTag(vocabulary::kCharacterStyleElement))
          return AtOnce::kNotTaken;
        part.ranges = child->GetContent();
        if (!OnlyText(part.ranges)) return AtOnce::kNotTaken;
        part.runStyle = ValueOr(child.get(), vocabulary::ReadName(vocabulary::kCharacterStyleStyle), "Default");
        part.run = item.child;
        part.ownText = false;
      }
    }
    // The text, the carriage return before it and one part after the other. Inserted range by
    // range, a paragraph end would split the paragraph, and a range ending on the first half of a
    // surrogate pair would have the range after it refused (InsertInto): such paragraphs go the
    // general way, and what was appended for them is taken back.
    InterfacePtr<ITextModel> backing(backingRef, kTextModelIID);
    int32 low = -1, high = -1;  // of the ranges that can be read
    const auto span = [&](const XMLContentItem& item) {
      if (item.start < 0) return;
      low = low < 0 ? item.start : std::min(low, item.start);
      high = std::max(high, item.start + item.length);
    };
    for (const ParagraphPart& part : parts) {
      if (part.ownText) span(part.own);
      for (const XMLContentItem& item : part.ranges) span(item);
    }
    const SpanText text(backing, low, high);
    const size_t mark = fText.size();
    if (breakBefore) fText += kTextChar_CR;
    const size_t first = fText.size();
    const auto append = [&](const XMLContentItem& item) {
      const size_t before = fText.size();
      text.Append(item.start, item.start + item.length, fText);
      return fText.size() != before && !IsHighSurrogate(fText.back()) &&
             fText.find(kTextChar_CR, before) == std::u16string::npos;
    };
    for (ParagraphPart& part : parts) {
      part.at = fText.size();
      bool read = true;
      if (part.ownText) {
        read = append(part.own);
      } else {
        for (const XMLContentItem& item : part.ranges) read = read && append(item);
      }
      if (!read) {
        fText.resize(mark);
        return AtOnce::kNotTaken;
      }
      part.length = fText.size() - part.at;
    }
    // Each part's character style, from the workspace's character styles; a run whose style cannot
    // be had is left out, as its reader leaves it out.
    bool allKept = true;
    for (ParagraphPart& part : parts) {
      bool made = false;
      part.style = part.ownText ? characterStyle : FindOrMakeStyle(at.workspace, at.characters, part.runStyle, false, &made);
      if (made) {
        InterfacePtr<IIDXMLElement> run(part.run.Instantiate());
        ReportMissingStyle(*at.builder, run.get(), false, part.style);
      }
      part.kept = part.ownText || part.style != kInvalidUID;
      allKept = allKept && part.kept;
    }
    if (!allKept)
      for (size_t i = parts.size(); i-- > 0;)
        if (!parts[i].kept) {
          fText.erase(parts[i].at, parts[i].length);
          for (size_t j = i + 1; j < parts.size(); ++j) parts[j].at -= parts[i].length;
        }
    if (!breakBefore && fText.size() == first) return AtOnce::kEmpty;  // only runs without text, or left out
    if (fParagraphs.empty()) {
      fPosition = position;
      fLead = breakBefore;
    }
    // The carriage return takes the character style of the character before it.
    if (breakBefore) AddRun(first, fRuns.empty() ? std::nullopt : fRuns.back().style);
    UID named = kInvalidUID;
    PMString name;
    for (const ParagraphPart& part : parts) {
      if (!part.kept || part.length == 0) continue;
      if (part.style != named) {
        named = part.style;
        name = StyleName(at.characters, named);
      }
      AddRun(part.at + part.length, name);
    }
    fParagraphs.push_back({first, fText.size(), StyleName(at.paragraphs, paragraphStyle)});
    return AtOnce::kTaken;
  }

  // Inserts the paragraphs gathered where the first was taken and styles them; nothing is gathered
  // afterwards. The position after them, or where they were to go when the story refused them; the
  // position given when nothing was gathered.
  int32 Insert(const UIDRef& story, int32 position) {
    if (Empty()) return position;
    position = fPosition;
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    if (!model || !commands) {
      Clear();
      return position;
    }
    // What the insertion will give the text and what it will stand next to, read before it: the
    // styles the text will hold already need no command.
    const WideString around = AroundOf(model, position);
    const auto aroundAt = [&](int32 index) { return index < around.CharCount() ? around[index] : UTF16TextChar(0); };
    const PMString recordParagraph = model->GetParagraphStyleAt(TakesRecordOf(position));
    const PMString recordCharacter = model->GetCharacterStyleAt(TakesRecordOf(position));
    // The paragraph the text goes into ends at the position (the end the carriage return before the
    // first paragraph is inserted before, and the end of the last paragraph).
    const PMString ended = model->GetParagraphStyleAt(position);
    const bool startsParagraph = position == 0 || aroundAt(0) == kTextChar_CR;
    const bool endsAtPosition = aroundAt(position > 0 ? 1 : 0) == kTextChar_CR;
    struct Styling {
      int32 start, length;
      PMString style;
    };
    // Paragraphs of one style one after the other take it in one command, which covers whole
    // paragraphs; none where every character it covers will hold the style.
    std::vector<Styling> paragraphStyles;
    for (size_t i = 0; i < fParagraphs.size();) {
      size_t j = i;
      while (j + 1 < fParagraphs.size() && fParagraphs[j + 1].style == fParagraphs[i].style) ++j;
      const Paragraph& from = fParagraphs[i];
      const Paragraph& to = fParagraphs[j];
      const bool startHolds = i > 0 || fLead || startsParagraph;
      const bool last = j + 1 == fParagraphs.size();
      // Between the paragraphs' first character and their end, the characters inserted hold the
      // record's style (a paragraph that is not the last ends on an inserted carriage return).
      const bool insertedHold = (last && to.end == from.start) || recordParagraph == from.style;
      const bool endHolds = !last || (endsAtPosition && ended == from.style);
      // The range reaches the last paragraph's end, so that it covers an empty last paragraph too.
      if (!(startHolds && insertedHold && endHolds))
        paragraphStyles.push_back({position + static_cast<int32>(from.start),
                                   static_cast<int32>(to.end - from.start) + 1, from.style});
      i = j + 1;
    }
    // The character style most ranges take goes over all of the text in one command (none when it
    // is the record's), then each range in another style, ranges of one style one after the other
    // in one command; the way of fewer commands is taken.
    const auto resolved = [&](const Run& run) -> const PMString& { return run.style ? *run.style : recordCharacter; };
    const auto stylings = [&](const PMString& base) {
      std::vector<Styling> stylings;
      size_t start = 0;
      for (const Run& run : fRuns) {
        const PMString& style = resolved(run);
        const int32 at = position + static_cast<int32>(start);
        const int32 length = static_cast<int32>(run.end - start);
        start = run.end;
        if (style == base) continue;
        if (!stylings.empty() && stylings.back().start + stylings.back().length == at && stylings.back().style == style)
          stylings.back().length += length;
        else
          stylings.push_back({at, length, style});
      }
      return stylings;
    };
    std::vector<Styling> characterStyles = stylings(recordCharacter);
    std::map<PMString, size_t> taken;  // ranges by their style
    const PMString* most = &recordCharacter;
    for (const Run& run : fRuns) {
      const size_t count = ++taken[resolved(run)];
      if (count > taken[*most]) most = &resolved(run);
    }
    if (*most != recordCharacter) {
      std::vector<Styling> overAll = stylings(*most);
      if (overAll.size() + 1 < characterStyles.size()) {
        overAll.insert(overAll.begin(), Styling{position, static_cast<int32>(fText.size()), *most});
        characterStyles = std::move(overAll);
      }
    }
    const bool restyleEnd = fLead && recordParagraph != ended;
    const int32 total = static_cast<int32>(fText.size());
    WideString text(std::move(fText));
    Clear();
    // The insertion, and the styles the text does not hold in one command sequence with it; an
    // insertion alone needs none.
    std::optional<CmdUtils::SequenceContext> sequence;
    if (restyleEnd || !paragraphStyles.empty() || !characterStyles.empty()) sequence.emplace();
    if (InsertAround(model, commands, text, position, around) != kSuccess) return position;
    if (restyleEnd) Process(commands->ApplyParagraphStyleCmd(position, 1, ended));
    for (const Styling& styling : paragraphStyles)
      Process(commands->ApplyParagraphStyleCmd(styling.start, styling.length, styling.style));
    for (const Styling& styling : characterStyles)
      Process(commands->ApplyCharacterStyleCmd(styling.start, styling.length, styling.style));
    return position + total;
  }

 private:
  // A paragraph's text in the gathered text (after its carriage return), its end where the next
  // paragraph's carriage return stands or the text ends; its style's name.
  struct Paragraph {
    size_t start, end;
    PMString style;
  };
  // The character style of the gathered text up to end, from where the run before ends; none for
  // that of the record the insertion gives the text.
  struct Run {
    size_t end;
    std::optional<PMString> style;
  };
  void AddRun(size_t end, const std::optional<PMString>& style) {
    if (!fRuns.empty() && fRuns.back().style == style)
      fRuns.back().end = end;
    else
      fRuns.push_back({end, style});
  }
  void Clear() {
    fText.clear();
    fText.shrink_to_fit();
    fParagraphs.clear();
    fRuns.clear();
    fLead = false;
  }

  int32 fPosition = 0;
  bool fLead = false;  // the text starts with the carriage return before the first paragraph
  std::u16string fText;
  std::vector<Paragraph> fParagraphs;
  std::vector<Run> fRuns;
};

UIDRef WorkspaceOfStory(const UIDRef& story) {
  IDataBase* db = story.GetDataBase();
  if (!db) return kInvalidUIDRef;
  InterfacePtr<IDocument> document(UIDRef(db, db->GetRootUID()), kDocumentIID);
  return document ? document->GetDocWorkSpace() : kInvalidUIDRef;
}

void EnsureParagraphStyle(const UIDRef& workspace, const WideString& name) {
  EnsureStyle(workspace, name, kCreateParaStyleCmdBoss, 1);
}
void EnsureCharacterStyle(const UIDRef& workspace, const WideString& name) {
  EnsureStyle(workspace, name, kCreateCharStyleCmdBoss, 0);
}

void ReportMissingStyle(PageContentBuilder& builder, const IIDXMLElement* element, bool paragraph, UID style) {
  ReportMissingStyle(static_cast<AttributeReader&>(builder), element, paragraph, style);
}

void ReportMissingStyle(AttributeReader& builder, const IIDXMLElement* element, bool paragraph, UID style) {
  if (!element) return;
  const char* const attribute =
      vocabulary::ReadName(paragraph ? vocabulary::kParagraphStyleStyle : vocabulary::kCharacterStyleStyle);
  const ElementAttribute named = ReadElementAttribute(element, attribute);
  if (!named.present || named.value.IsEmpty()) return;
  // "Default" is the style the reader makes for text that names none, and the story writer
  // writes it back by its name: made again, it is what the text had.
  if (style != kInvalidUID && named.value == WideString("Default")) return;
  if (style != kInvalidUID) {
    builder.AddMissingNameError(element, attribute, named.value, paragraph ? "paragraph style" : "character style",
                                "a new one with no attributes of its own, looking as the root style does, is used");
    return;
  }
  // Nothing could be made for it: the text is left out.
  PMString message = AttributeText(element->GetTagString(), attribute, named.value);
  message.Append(PMString(paragraph ? ": no paragraph style of that name could be made; the paragraph is left out"
                                    : ": no character style of that name could be made; the run's text is left out",
                          kFalse));
  builder.AddPublishError(PMString(attribute, kFalse), message);
}

ErrorCode InsertText(const UIDRef& story, const PMString& text, int32& position) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  return InsertInto(model, commands, WideString(text), position);
}

ErrorCode InsertAnchorCharacter(const UIDRef& story, int32& position) {
  PMString anchor(std::u16string(1, kTextChar_ObjectReplacementCharacter));
  return InsertText(story, anchor, position);
}

ErrorCode InsertParagraphEnd(const UIDRef& story, int32 position) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  if (!model || !commands) return 1;
  // The paragraph's style is held by its end, which the return goes in before.
  const PMString style = model->GetParagraphStyleAt(position);
  const ErrorCode inserted = InsertInto(model, commands, WideString(std::u16string(1, kTextChar_CR)), position);
  if (inserted == kSuccess && model->GetParagraphStyleAt(position) != style)
    Process(commands->ApplyParagraphStyleCmd(position, 1, style));
  return inserted;
}

WideString GetTextRangeText(const UIDRef& story, int32 start, int32 end) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  return RangeText(model, start, end);
}

int32 InsertStyledText(const UIDRef& story, const PMString& text, UID& paragraphStyle, UID& characterStyle,
                       int32 position) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return position;
  CmdUtils::SequenceContext sequence;
  // Text the story did not take moves the position not at all, so what follows lands right.
  if (InsertText(story, text, position) != kSuccess) return position;
  const int32 count = text.CharCount();
  ApplyStyles(story, position, count, paragraphStyle, characterStyle);
  return position + count;
}

int32 InsertParagraphText(const UIDRef& story, const WideString& styleName, const WideString& text) {
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<IStyleGroupManager> paragraphs(QueryStyles(workspace, kParaStyleGroupManagerIID));
  InterfacePtr<IStyleGroupManager> characters(QueryStyles(workspace, kCharStyleGroupManagerIID));
  if (!model || !paragraphs || !characters) return 0;
  UID paragraphStyle = paragraphs->FindByName(PMString(styleName));
  if (paragraphStyle == kInvalidUID && !styleName.IsEmpty()) {
    EnsureParagraphStyle(workspace, styleName);
    paragraphStyle = paragraphs->FindByName(PMString(styleName));
  }
  if (paragraphStyle == kInvalidUID) return 0;
  UID root = characters->GetRootStyleUID();
  return InsertStyledText(story, PMString(text), paragraphStyle, root, 0);
}

int32 PageContentBuilder::ReadContent(const UIDRef& story, const XMLReference& element, Container container,
                                      UID paragraphStyle, UID characterStyle, PendingFormats* formats, int32 position) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return position;
  InterfacePtr<ITextModel> backing(xml->GetTextModelRef(), kTextModelIID);
  RunStyles styles(story, paragraphStyle, characterStyle);
  for (const XMLContentItem& item : xml->GetContent()) {
    if (item.isText) {
      position = styles.Insert(RangeText(backing, item.start, item.start + item.length), position);
      continue;
    }
    styles.Forget();
    const WideString tag = TagOf(item.child);
    // Special characters and variables take the styles of their container, a Format run's or a
    // hyperlink's those of the paragraph or run they stand in.
    UID specialCharacterStyle = characterStyle;
    // A child the container does not read is left out with its content, and named.
    bool read = true;
    if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kCharacterStyleElement)) {
      read = container == Container::kParagraph;
      if (read) position = ReadCharacterStyleRun(story, item.child, paragraphStyle, *formats, position);
    } else if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kFormatElement)) {
      // A Format inside a Format is read as its own run after the one around it, so that its
      // text takes both formats, its own where both set one: left out, its text was lost.
      read = formats != nullptr;
      if (read) position = ReadFormatRun(story, item.child, paragraphStyle, characterStyle, *formats, position);
    } else if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kSpecialCharacterElement)) {
      position = ReadSpecialCharacter(story, item.child, paragraphStyle, specialCharacterStyle, position);
    } else if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kInsertVarElement)) {
      position = ReadTextVariable(story, item.child, paragraphStyle, specialCharacterStyle, position);
    } else if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kInlineElement)) {
      InsertAnchorCharacter(story, position);
      PageContentBuilder nested(fLengthsInMillimetres, fHighResolution, fPublishFolder);
      position = nested.BuildInlineObject(story, item.child, position + 1);
      // What the inline object refused (an image or script source outside the folders) is this
      // build's to report.
      TakeReports(nested);
    } else if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kTableElement)) {
      PublishDocumentBuilderBase tables(fLengthsInMillimetres, fHighResolution, fPublishFolder);
      position = tables.BuildTable(story, item.child, position);
      for (const PMString& error : tables.publishErrors) fPublishErrors.push_back(error);
      for (const PMString& substitution : tables.substitutions) fSubstitutions.push_back(substitution);
    } else if (tag.GetUTF16() == vocabulary::ReadTag(vocabulary::kHyperlinkTextSourceElement)) {
      read = container != Container::kHyperlink;
      if (read) position = ReadHyperlinkIn(story, item.child, paragraphStyle, characterStyle, formats, position);
    } else {
      read = false;
    }
    if (!read) {
      PMString message("inside ", kFalse);
      message.Append(PMString(xml->GetTagString()));
      message.Append(PMString(" it is not read: it and its content are left out", kFalse));
      AddSubstitution(PMString(tag), message);
    }
  }
  return position;
}

// The workspace of a story's document and its character and paragraph styles: the same for every
// paragraph of the story.
struct PageContentBuilder::StoryStyles {
  explicit StoryStyles(const UIDRef& story)
      : workspace(WorkspaceOfStory(story)),
        characters(QueryStyles(workspace, kCharStyleGroupManagerIID)),
        paragraphs(QueryStyles(workspace, kParaStyleGroupManagerIID)) {}
  const UIDRef workspace;
  const InterfacePtr<IStyleGroupManager> characters;
  const InterfacePtr<IStyleGroupManager> paragraphs;
};

int32 PageContentBuilder::ReadParagraph(const UIDRef& story, const XMLReference& element, int32 position,
                                        bool breakBefore, bool makeHyperlinks) {
  ParagraphsAtOnce gathered;
  position = ReadParagraphWith(story, StoryStyles(story), element, position, breakBefore, gathered);
  position = gathered.Insert(story, position);
  if (makeHyperlinks) MakeHyperlinks();
  return position;
}

int32 PageContentBuilder::ReadParagraphs(const UIDRef& story, const XMLReference& element, int32 position) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return position;
  const int32 count = xml->GetChildCount();
  const StoryStyles styles(story);
  // The carriage return between two paragraphs goes in with the second; paragraphs read at once go
  // in together, up to one the general walk reads.
  ParagraphsAtOnce gathered;
  for (int32 i = 0; i < count; ++i)
    position = ReadParagraphWith(story, styles, xml->GetNthChild(i), position, i > 0, gathered);
  return gathered.Insert(story, position);
}

int32 PageContentBuilder::ReadParagraphWith(const UIDRef& story, const StoryStyles& styles,
                                            const XMLReference& element, int32 position, bool breakBefore,
                                            ParagraphsAtOnce& gathered) {
  // The paragraphs gathered go in before anything else changes the story; position is then where
  // they end.
  const auto insertGathered = [&] { position = gathered.Insert(story, position); };
  // The break before the paragraph on its own, while it has not gone in with the paragraph's text;
  // false when the story refused it (the paragraph then has no place of its own).
  auto insertBreak = [&] {
    insertGathered();
    const bool wanted = breakBefore;
    breakBefore = false;
    if (!wanted) return true;
    if (InsertParagraphEnd(story, position) != kSuccess) return false;
    ++position;
    return true;
  };
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml || xml->GetTagString().GetUTF16() != vocabulary::ReadTag(vocabulary::kParagraphStyleElement))
    return insertBreak(), position;
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  IStyleGroupManager* const characters = styles.characters.get();
  IStyleGroupManager* const paragraphs = styles.paragraphs.get();
  if (!model || !commands || !characters || !paragraphs) return insertBreak(), position;
  bool made = false;
  const UID paragraphStyle = FindOrMakeStyle(styles.workspace, paragraphs, ValueOr(xml.get(), vocabulary::ReadName(vocabulary::kParagraphStyleStyle), "Default"), true, &made);
  if (made) ReportMissingStyle(*this, xml.get(), true, paragraphStyle);
  if (paragraphStyle == kInvalidUID) return insertBreak(), position;
  const UID root = characters->GetRootStyleUID();
  const ParagraphContext at{styles.workspace, model.get(), paragraphs, characters, this};
  // A paragraph that goes on the story's last line, with no break before it, starts a new gathering,
  // and so does one after a gathering that is full.
  if (!breakBefore || gathered.Full()) insertGathered();
  const AtOnce once = gathered.Take(story, at, xml, paragraphStyle, root, breakBefore, position);
  if (once == AtOnce::kTaken) return gathered.End();
  const bool placed = insertBreak();
  const int32 start = position;
  if (once == AtOnce::kNotTaken) {
    PendingFormats formats;
    position = ReadContent(story, element, Container::kParagraph, paragraphStyle, root, &formats, position);
    // Formats go on once the whole paragraph stands, in the order met: a later one wins.
    for (size_t i = 0; i < formats.elements.size(); ++i)
      ApplyCharacterFormat(story, formats.starts[i], formats.ends[i], formats.elements[i]);
  }
  // The paragraph in its own style, also where none of its characters went in with it (a Format
  // run, a hyperlink, an inline object or a table take the record of the character before them)
  // and where it has none but its end: a paragraph style covers whole paragraphs, and an empty
  // paragraph is its return.
  // Its characters took their records one from another, and a style applied over any of them
  // covered the whole paragraph: when both its first character and its end hold the style, all do.
  if (position > start || placed) {
    const PMString name = StyleName(paragraphs, paragraphStyle);
    if (model->GetParagraphStyleAt(start) != name || model->GetParagraphStyleAt(position) != name)
      Process(commands->ApplyParagraphStyleCmd(start, std::max(position - start, 1), name));
  }
  return position;
}

int32 PageContentBuilder::ReadCharacterStyleRun(const UIDRef& story, const XMLReference& element, UID paragraphStyle,
                                                PendingFormats& formats, int32 position) {
  if (!Tagged(element, vocabulary::ReadTag(vocabulary::kCharacterStyleElement))) return position;
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<IIDXMLElement> run(element.Instantiate());
  bool made = false;
  const UID runStyle = FindOrMakeStyle(workspace, kCharStyleGroupManagerIID, ValueOr(run.get(), vocabulary::ReadName(vocabulary::kCharacterStyleStyle), "Default"), false, &made);
  if (made) ReportMissingStyle(*this, run.get(), false, runStyle);
  if (runStyle == kInvalidUID) return position;
  return ReadContent(story, element, Container::kRun, paragraphStyle, runStyle, &formats, position);
}

int32 PageContentBuilder::ReadFormatRun(const UIDRef& story, const XMLReference& element, UID paragraphStyle,
                                        UID characterStyle, PendingFormats& formats, int32 position) {
  // The record goes in before those of the Formats inside the run, its end once the run is read.
  const size_t record = formats.elements.size();
  formats.starts.push_back(position);
  formats.elements.push_back(element);
  formats.ends.push_back(position);
  formats.ends[record] = ReadContent(story, element, Container::kFormat, paragraphStyle, characterStyle, &formats, position);
  return formats.ends[record];
}

namespace {

// The character a SpecialCharacter Type names by its decimal code when it is one XML cannot carry
// in text (and one UTF-16 unit); 0 for any other Type ("0" names U+0000 itself).
UTF32TextChar CodeOfCharacterXmlCannotCarry(const WideString& type) {
  const std::u16string& digits = type.GetUTF16();
  if (digits.empty() || digits.size() > 5 || (digits[0] == u'0' && digits.size() > 1)) return 0;
  uint32 code = 0;
  for (const char16_t digit : digits) {
    if (digit < u'0' || digit > u'9') return 0;
    code = code * 10 + static_cast<uint32>(digit - u'0');
  }
  return code <= 0xFFFF && !AllowedInXml(code) ? code : 0;
}

}  // namespace

int32 PageContentBuilder::ReadSpecialCharacter(const UIDRef& story, const XMLReference& element, UID& paragraphStyle,
                                               UID& characterStyle, int32 position) {
  if (!Tagged(element, vocabulary::ReadTag(vocabulary::kSpecialCharacterElement))) return position;
  const char* const typeName = vocabulary::ReadName(vocabulary::kSpecialCharacterType);
  const ElementAttribute type = ReadElementAttribute(element, typeName);
  const PMString key(type.value);
  for (const auto& entry : fSpecialCharacters)
    if (type.present && entry.first == key) {
      PMString text = entry.second;
      return InsertStyledText(story, text, paragraphStyle, characterStyle, position);
    }
  // The host's code of a column break ('SClB') goes in through its break command.
  if (type.value == WideString("1396927554")) return InsertSpecialCharacterCode(story, position);
  // A character XML cannot carry in text goes by its decimal code (the story writer writes a
  // control character a user typed so): the code, in digits without a leading zero, inserts it.
  if (const UTF32TextChar code = CodeOfCharacterXmlCannotCarry(type.value); code != 0 || type.value == WideString("0")) {
    PMString text(WideString(std::u16string(1, static_cast<char16_t>(code))));
    return InsertStyledText(story, text, paragraphStyle, characterStyle, position);
  }
  // The keys "&lt;" and "&gt;" written as references ("&lt;" in the file) arrive as the characters
  // they stand for, which go in as they are.
  if (type.value == WideString("<") || type.value == WideString(">")) {
    PMString text = key;
    return InsertStyledText(story, text, paragraphStyle, characterStyle, position);
  }
  // A Type that names no special character (or none at all) inserts nothing: its text is no
  // character of the story, and the element is named.
  const WideString tag = TagOf(element);
  PMString message = type.present ? AttributeText(tag, typeName, type.value) : PMString(tag);
  message.Append(PMString(type.present ? " names no special character; nothing is inserted"
                                       : " has no Type; nothing is inserted",
                          kFalse));
  AddSubstitution(PMString(typeName, kFalse), message);
  return position;
}

int32 PageContentBuilder::InsertSpecialCharacterCode(const UIDRef& story, int32 position) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return position;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kInsertBreakCharacterCmdBoss));
  if (!command) return position;
  InterfacePtr<IRangeData> range(command, kRangeDataIID);
  InterfacePtr<IBoolData> flag(command, kBoolDataIID);
  if (!range || !flag) return position;
  command->SetItemList(UIDList(story));
  range->Set(position, position);
  flag->Set(kTrue);
  return CmdUtils::ProcessCommand(command) == kSuccess ? position + 1 : position;
}

int32 PageContentBuilder::ReadTextVariable(const UIDRef& story, const XMLReference& element, UID& paragraphStyle,
                                           UID& characterStyle, int32 position) {
  if (!Tagged(element, vocabulary::ReadTag(vocabulary::kInsertVarElement))) return position;
  const char* const nameName = vocabulary::ReadName(vocabulary::kInsertVarName);
  const ElementAttribute name = ReadElementAttribute(element, nameName);
  const ElementAttribute value = ReadElementAttribute(element, vocabulary::ReadName(vocabulary::kInsertVarValue));
  if (!name.present || name.value.IsEmpty()) {
    // A variable is found and shown by its name: without one there is nothing to insert.
    const WideString tag = TagOf(element);
    PMString message = name.present ? AttributeText(tag, nameName, name.value) : PMString(tag);
    message.Append(PMString(name.present ? ": a text variable needs a name; nothing is inserted"
                                         : " has no Name; nothing is inserted",
                            kFalse));
    if (value.present && !value.value.IsEmpty()) {
      message.Append(PMString(", not its", kFalse));
      message.Append(AttributeText(WideString(), vocabulary::ReadName(vocabulary::kInsertVarValue), value.value));
    }
    AddSubstitution(PMString(nameName, kFalse), message);
    return position;
  }
  const UIDRef workspace = WorkspaceOfStory(story);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model || !workspace.IsValid()) return position;
  InterfacePtr<ITextVariableTable> table(workspace, kTextVariableTableIID);
  InterfacePtr<ITextVariableUtils> utils(UtilsBoss::QueryUtils<ITextVariableUtils>());
  if (!table || !utils) return position;
  AddVariableInfo info(kCustomTextVariableType);
  info.SetName(PMString(name.value));
  info.SetContents(PMString(value.present ? value.value : WideString()));
  // A variable shows one text wherever it stands: another text for a variable the document has
  // already changes what its instances placed before show, which the message says.
  if (const UID held = table->FindVariable(info.GetName()); held != kInvalidUID) {
    InterfacePtr<ITextVariableText> heldText(UIDRef(workspace.GetDataBase(), held), kTextVariableTextIID);
    if (heldText && heldText->GetText() != info.GetContents()) {
      const WideString tag = TagOf(element);
      PMString message = AttributeText(tag, nameName, name.value);
      message.Append(AttributeText(WideString(), vocabulary::ReadName(vocabulary::kInsertVarValue), WideString(info.GetContents())));
      message.Append(PMString(": the document's text variable \"", kFalse));
      message.Append(info.GetName());
      message.Append(PMString("\" held \"", kFalse));
      message.Append(QuotedStart(WideString(heldText->GetText())));
      message.Append(PMString("\"; a variable shows one text, so each of its instances shows \"", kFalse));
      message.Append(QuotedStart(WideString(info.GetContents())));
      message.Append(PMString("\", also those placed before", kFalse));
      AddSubstitution(PMString(nameName, kFalse), message);
    }
  }
  utils->AddVariable(table, info);
  // The instance is one character; an instance the host did not make moves the position not.
  if (utils->InsertInstance(story, position, position, PMString(name.value)) == kSuccess) {
    ApplyStyles(story, position, 1, paragraphStyle, characterStyle);
    ++position;
  }
  return ReadOwnText(story, element, position);
}

int32 PageContentBuilder::ReadOwnText(const UIDRef& story, const XMLReference& element, int32 position) {
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!xml) return position;
  InterfacePtr<ITextModel> backing(xml->GetTextModelRef(), kTextModelIID);
  for (const XMLContentItem& item : xml->GetContent()) {
    if (!item.isText) continue;  // children of these elements are not read
    const WideString text = RangeText(backing, item.start, item.start + item.length);
    CmdUtils::SequenceContext sequence;
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    if (InsertInto(model, commands, text, position) == kSuccess) position += text.CharCount();
  }
  return position;
}

void PageContentBuilder::MakeHyperlinks() {
  InterfacePtr<IHyperlinkUtils> links(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  for (const ReadHyperlink& link : fReadHyperlinks) {
    if (!links) break;
    const UIDRef source = links->CreateTextSource(link.story, link.start, link.end - link.start, link.name, link.style, kTrue);
    const UIDRef destination = links->CreateURLDestination(link.story.GetDataBase(), link.url, link.name, kTrue, 0);
    if (source.IsValid() && destination.IsValid())
      links->CreateHyperlink(source, destination, link.name, kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0);
  }
  fReadHyperlinks.clear();
}

int32 PageContentBuilder::ReadHyperlinkIn(const UIDRef& story, const XMLReference& element, UID paragraphStyle,
                                          UID characterStyle, PendingFormats* formats, int32 position) {
  const int32 start = position;
  PendingFormats own;
  position = ReadContent(story, element, Container::kHyperlink, paragraphStyle, characterStyle, formats ? formats : &own,
                         position);
  for (size_t i = 0; i < own.elements.size(); ++i) ApplyCharacterFormat(story, own.starts[i], own.ends[i], own.elements[i]);
  const ElementAttribute url = ReadElementAttribute(element, vocabulary::ReadName(vocabulary::kHyperlinkTextSourceURL));
  if (!url.present || url.value.IsEmpty()) return position;
  const ElementAttribute nameAttribute = ReadElementAttribute(element, vocabulary::ReadName(vocabulary::kHyperlinkTextSourceName));
  const PMString name(nameAttribute.present ? nameAttribute.value : url.value);
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  const char* const styleAttribute = vocabulary::ReadName(vocabulary::kHyperlinkTextSourceStyle);
  const WideString styleName = ValueOr(xml.get(), styleAttribute, "Hyperlink");
  UID style = kInvalidUID;
  if (InterfacePtr<IStyleGroupManager> characters{QueryStyles(WorkspaceOfStory(story), kCharStyleGroupManagerIID)}) {
    style = characters->FindByName(PMString(styleName));
    if (style == kInvalidUID) {
      style = characters->FindByName(PMString("Hyperlink"));
      // A style the element names that the document lacks.
      if (ReadElementAttribute(xml.get(), styleAttribute).value == styleName)
        AddMissingNameError(xml.get(), styleAttribute, styleName, "character style",
                            style != kInvalidUID ? "\"Hyperlink\" is used" : "the text keeps its style");
    }
  }
  // The story writer writes a hyperlink over a paragraph break as one element in each paragraph:
  // an element of the same name, URL and style that starts just after the break that ends the one
  // before it continues that hyperlink.
  const PMString address(url.value);
  if (!fReadHyperlinks.empty()) {
    ReadHyperlink& last = fReadHyperlinks.back();
    InterfacePtr<ITextModel> model(story, kTextModelIID);
    if (last.story == story && last.end + 1 == start && last.name == name && last.url == address && last.style == style &&
        model && model->GetText(last.end, 1) == WideString(std::u16string(1, kTextChar_CR))) {
      last.end = position;
      return position;
    }
  }
  fReadHyperlinks.push_back({story, start, position, name, address, style});
  return position;
}

void PageContentBuilder::FillStory(const UIDRef& frame, const XMLReference& element) {
  InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
  InterfacePtr<IIDXMLElement> xml(element.Instantiate());
  if (!column || !xml) return;
  const UIDRef story(frame.GetDataBase(), column->GetTextModelUID());
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return;
  ReadParagraphs(story, element, model->TotalLength() - 1);
  MakeHyperlinks();
  ApplyInsLckAttribute(*this, story, element);
}
