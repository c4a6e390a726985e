// Stories and text frames.
//
// A story holds UTF-16 text that always ends with the end-of-story character (U+000D), with
// per-character paragraph style, character style, local attributes and anchored objects. A text
// frame item (a spline) has one child, the text frame (ITextFrameColumn), which shows a part of a
// story; the frames of one story are its thread, in order.
//
// Composition is replaced by the text rule: the story's characters before the end-of-story
// character are set line by line into the columns of the thread's frames, each character as wide
// as its glyph in the face its styles and attributes name (at their point size, 10 points when
// none sets one), each line as high as the largest leading of its characters (1.2 of the size
// when none sets one); a paragraph return or line break ends a line, a line wraps at its last
// blank that fits, a text variable takes the width of its text and a table the height of its
// rows. What no frame takes is overset. A frame's capacity override (for tests) fixes how many
// characters it takes.
#pragma once

#include <map>

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMRect.h"
#include "PMString.h"
#include "UIDList.h"
#include "WideString.h"

#pragma GCC visibility push(default)

class ICommand;
class AttributeBossList;

constexpr UTF16TextChar kTextChar_CR = 0x000D;          // paragraph end; also the end-of-story character
constexpr UTF16TextChar kTextChar_ObjectReplacementCharacter = 0xFFFC;  // anchored object

// A range of a story: start and length in UTF-16 units.
struct TextRun {
  int32 start = 0;
  int32 length = 0;
  PMString name;  // style name ("" none)
};

class ITextModel : public IPMUnknown {
 public:
  enum { kDefaultIID = 40009 };  // kTextModelIID
  // Characters, the end-of-story character included.
  virtual int32 TotalLength() const = 0;
  // The text from start for length units (clamped to the story).
  virtual WideString GetText(int32 start, int32 length) const = 0;
  // Style runs over the whole story, in order, neighbours of one name joined.
  virtual K2Vector<TextRun> GetParagraphStyleRuns() const = 0;
  virtual K2Vector<TextRun> GetCharacterStyleRuns() const = 0;
  virtual PMString GetParagraphStyleAt(int32 position) const = 0;
  virtual PMString GetCharacterStyleAt(int32 position) const = 0;
  // Local attributes at a character: attribute class id to value text.
  virtual std::map<uint32, PMString> GetAttributesAt(int32 position) const = 0;
  // The page item anchored at an anchor character; kInvalidUID elsewhere.
  virtual UID GetAnchoredItem(int32 position) const = 0;
  // Characters that fit none of the thread's frames (the text rule).
  virtual int32 GetOversetCount() const = 0;
};

// Commands that change a story; each is made for this story and processed by the caller.
class ITextModelCmds : public IPMUnknown {
 public:
  enum { kDefaultIID = 766 };  // kTextModelCmdsIID
  // With a reference; the caller processes and releases it.
  virtual ICommand* InsertCmd(int32 position, const WideString& text) = 0;
  // The end-of-story character is never deleted: a range reaching it is cut before it.
  virtual ICommand* DeleteCmd(int32 start, int32 length) = 0;
  // Replaces the range by the text (an empty text deletes it) in one command; the range is cut
  // before the end-of-story character as DeleteCmd cuts it. The new text takes the attributes of
  // the character before the range.
  virtual ICommand* ReplaceCmd(int32 start, int32 length, const WideString& text) = 0;
  virtual ICommand* ApplyParagraphStyleCmd(int32 start, int32 length, const PMString& style) = 0;
  virtual ICommand* ApplyCharacterStyleCmd(int32 start, int32 length, const PMString& style) = 0;
  // Sets one local attribute (class id and value text) over the range; an empty value removes it.
  virtual ICommand* ApplyAttributeCmd(int32 start, int32 length, uint32 attribute, const PMString& value) = 0;
  // Applies every attribute of the list over the range (each as its class id and value text); an
  // empty list makes a command that changes nothing.
  virtual ICommand* ApplyAttributesCmd(int32 start, int32 length, const AttributeBossList& attributes) = 0;
  // Inserts an anchor character holding the page item (which leaves its parent).
  virtual ICommand* InsertAnchoredObjectCmd(int32 position, const UIDRef& item) = 0;
};

// The thread of a story: its text frames in order; on the story.
class IFrameList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40010 };  // kFrameListIID
  virtual int32 GetFrameCount() const = 0;
  virtual UID GetNthFrameUID(int32 index) const = 0;  // the text frame (ITextFrameColumn)
  virtual int32 GetFrameIndex(UID frame) const = 0;   // -1 when not in the thread
  virtual UID GetStoryUID() const = 0;
};

// The text frame inside a text frame item.
class ITextFrameColumn : public IPMUnknown {
 public:
  enum { kDefaultIID = 51730 };  // kTextFrameColumnIID
  virtual UID GetTextModelUID() const = 0;  // the story
  virtual UIDRef GetFrameListRef() const = 0;
  // The part of the story this frame shows (the text rule).
  virtual int32 TextStart() const = 0;
  virtual int32 TextSpan() const = 0;
  // Cells of body text the frame holds: columns x lines x characters per line, 12-point lines of
  // 6-point characters, column width = (width - left inset - right inset - (columns - 1) x
  // gutter) / columns from the frame item's size; the override when one is set.
  virtual int32 GetCapacity() const = 0;
  // -1 restores the text rule.
  virtual void SetCapacityOverride(int32 characters) = 0;
  virtual int32 GetColumnCount() const = 0;
  virtual PMReal GetGutter() const = 0;
  virtual void SetColumns(int32 count, PMReal gutter) = 0;
  virtual PMRect GetInsets() const = 0;  // left, top, right, bottom
  virtual void SetInsets(const PMRect& insets) = 0;
  // The next and previous text frame in the thread; kInvalidUID at the ends.
  virtual UID GetNextFrame() const = 0;
  virtual UID GetPreviousFrame() const = 0;
  // The text frame item (spline) that holds this frame.
  virtual UID GetFrameItemUID() const = 0;
  // Its place in the thread.
  virtual bool16 IsFirstInThread() const = 0;
  virtual bool16 IsLastInThread() const = 0;
  virtual bool16 IsAloneInThread() const = 0;
  // Column balancing and vertical justification (0 top, 1 middle, 2 bottom, 3 justify; 15 and
  // 16 are the host's "invalid" and "count" codes). Recorded, not applied: the text rule
  // fills columns the same way whatever they say. Set directly, without a command.
  virtual bool16 GetBalanceColumns() const = 0;
  virtual void SetBalanceColumns(bool16 balance) = 0;
  virtual int32 GetVerticalJustification() const = 0;
  virtual void SetVerticalJustification(int32 code) = 0;
  // True when the frame takes no text: nothing of the text that reaches it (no line of it fits, an
  // override of 0); with no text reaching it, when not one line of body text would fit.
  virtual bool16 TakesNoText() const = 0;
};

// Column settings of a text frame (on the text frame, beside ITextFrameColumn); set directly,
// without a command. A count below 1 is kept as 1.
class ITextColumnSizer : public IPMUnknown {
 public:
  enum { kDefaultIID = 598 };  // kTextColumnSizerIID
  virtual int32 GetNumberOfColumns() const = 0;
  virtual void SetNumberOfColumns(int32 count) = 0;
  virtual PMReal GetGutter() const = 0;
  virtual void SetGutter(PMReal gutter) = 0;
};

// Composition of a story's thread; on the story. The text rule is always current, so
// recomposing changes nothing; it is there for callers that ask for it first.
class IFrameListComposer : public IPMUnknown {
 public:
  enum { kDefaultIID = 577 };  // kFrameListComposerIID
  virtual bool16 RecomposeThruLastFrame() = 0;
};

// The document's stories; on the document.
class IStoryList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40012 };  // kStoryListIID
  virtual int32 GetStoryCount() const = 0;
  virtual UID GetNthStoryUID(int32 index) const = 0;
};

// Text queries and thread changes; on the utility boss.
class ITextUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 650 };  // kTextUtilsIID
  // The story of a text frame item or of its text frame; kInvalidUIDRef when none.
  virtual UIDRef GetStory(const UIDRef& frameItem) const = 0;
  // True when the thread of the story has overset text. The object is a text frame item, its text
  // frame, or the story (its frame list).
  virtual bool16 IsOverset(const UIDRef& frameItem) const = 0;
  // Characters of the story that the thread cannot hold (same objects as IsOverset).
  virtual int32 GetOversetCount(const UIDRef& frameItem) const = 0;
  // A command that moves the text of one story (all but its end-of-story character, with its
  // styles) to the end of another; the first story keeps its frames, now empty. The flag is
  // accepted for the host's signature. With a reference; null when either is no story.
  virtual ICommand* CreateMergeStoriesCmd(const UIDRef& fromStory, const UIDRef& intoStory, int32 flag = 0) = 0;
  // Threads from the first text frame item to the second (link command).
  virtual ErrorCode LinkFrames(const UIDRef& from, const UIDRef& to) = 0;
  // Takes the frame item's text frame out of its thread (unlink command).
  virtual ErrorCode UnlinkFrame(const UIDRef& frameItem) = 0;
};

// The text cursor: a story and a position in it (the text selection of the front view).
class ITextSelection : public IPMUnknown {
 public:
  enum { kDefaultIID = 40022 };  // kTextSelectionIID
  virtual UIDRef GetStory() const = 0;
  virtual int32 GetPosition() const = 0;
  virtual int32 GetLength() const = 0;
  virtual void SetTextSelection(const UIDRef& story, int32 position, int32 length = 0) = 0;
};

#pragma GCC visibility pop
