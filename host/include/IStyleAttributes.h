// Attributes of paragraph, character, table and cell styles: attribute objects of one class each
// with a typed value, tab stops, the attribute list of a style and of its create and edit
// commands, the document's font manager and the language lists.
//
// An attribute object is made with CreateObject(attribute class, value interface); every class of
// the host's attribute table has IAttrReport and the one value interface of its kind, so asking
// for another interface gives null. AttributeBossList (ITextAttributes.h) keeps one per class: a
// later one replaces an earlier one of its class in place.
#pragma once

#include <vector>

#include "IPMUnknown.h"
#include "ITextAttributes.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

#pragma GCC visibility push(default)

// A 32-bit value (counts, alignments, character codes, the class id of a number format).
class ITextAttrInt32 : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x1B04 };  // kAttrInt32ValueIID
  virtual void Set(int32 value) = 0;
  virtual int32 Get() const = 0;
};

// A UID of the document: a swatch, a font family, a language, a character style.
class ITextAttrUID : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x1B01 };  // kAttrUIDValueIID
  virtual void Set(UID value) = 0;
  virtual UID Get() const = 0;
};

// A stroke type: the stroke style's type class and the stroke style's UID.
class ITextAttrStrokeType : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x1B6E };  // kAttrStrokeTypeValueIID
  virtual void Set(ClassID type, UID style) = 0;
  virtual ClassID GetType() const = 0;
  virtual UID GetStyle() const = 0;
};

// One tab stop. Alignment is the host's tab alignment number (0 left, 1 centre, 2 right, 3 align
// to a character); the leader is the text repeated before the stop. A new tab stop aligns to the
// thread's default align-to character, and setting a stop's character makes it that default for
// stops made afterwards on the thread (a "." until then).
class TabStop {
 public:
  TabStop();
  PMReal GetPosition() const { return fPosition; }
  void SetPosition(PMReal position) { fPosition = position; }
  int32 GetAlignment() const { return fAlignment; }
  void SetAlignment(int32 alignment) { fAlignment = alignment; }
  char16_t GetAlignToChar() const { return fAlignToChar; }
  void SetAlignToChar(char16_t c);
  const WideString& GetLeader() const { return fLeader; }
  void SetLeader(const WideString& leader) { fLeader = leader; }
  bool operator==(const TabStop& other) const;

  static thread_local char16_t tl_DefaultAlignChar;

 private:
  PMReal fPosition = 0.0;
  int32 fAlignment = 0;
  char16_t fAlignToChar;
  WideString fLeader;
};

// Tab stops by position, lowest first; a stop inserted at the position of another replaces it.
class TabStopTable {
 public:
  void Insert(const TabStop& stop);
  int32 size() const { return static_cast<int32>(fStops.size()); }
  const TabStop& operator[](int32 index) const { return fStops[static_cast<size_t>(index)]; }
  bool operator==(const TabStopTable& other) const { return fStops == other.fStops; }

 private:
  std::vector<TabStop> fStops;
};

class ITextAttrTabStops : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x1B05 };  // kAttrTabStopsValueIID
  virtual void Set(const TabStopTable& table) = 0;
  virtual TabStopTable Get() const = 0;
};

// The attributes of a style (on every paragraph, character, table and cell style, under
// kTextStyleAttributesIID or kTableStyleAttributesIID) or of a command that makes or edits one.
// On a style the list is read only: styles change through their commands.
class IStyleAttributeList : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x21B };  // kTextStyleAttributesIID
  virtual void ClearAttributes() = 0;
  // Adds every attribute of the list; one of a class already held replaces it.
  virtual void ApplyAttributes(const AttributeBossList* list) = 0;
  // A list of new attribute objects holding the values (the caller owns it).
  virtual AttributeBossList* CreateAttributeList() const = 0;
};

// The fonts of a document; on the document's workspace. A family the application has installed
// is found by name; with addMissing a family the document does not know yet is added, marked
// missing when the application has no such family.
class IDocFontMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x3E04 };  // kDocFontMgrIID
  // kInvalidUID for "" or, without addMissing, for a family the document does not use.
  virtual UID GetFontFamilyUID(const PMString& familyName, int32 addMissing) = 0;
  virtual PMString GetFamilyName(UID family) const = 0;
  // The faces ("Regular", "Bold" ...) the application has of the family; none when missing.
  virtual std::vector<PMString> GetFamilyStyles(UID family) const = 0;
  virtual bool16 IsFamilyMissing(UID family) const = 0;
};

// The languages of the application (on the session) or of a document (on its workspace), each a
// named object; names compare exactly. The application knows "English: USA", "English: UK",
// "German", "French", "Spanish", "Italian" and "Dutch"; a new document lists "English: USA".
class ILanguageList : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x2D0D };  // kLanguageListIID
  virtual int32 GetLanguageCount() const = 0;
  virtual UID GetNthLanguageUID(int32 index) const = 0;
  virtual UID FindLanguage(const PMString& name) const = 0;  // kInvalidUID when none
  virtual PMString GetLanguageName(UID language) const = 0;
};

// The language the add-language command (0x2D08) adds to the document whose language list (its
// workspace) is the command's item list: an application language. A language the document lists
// already, or one that is no application language, fails the command.
class ILanguageData : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x2D0C };  // kLanguageDataIID
  virtual void Set(const UIDRef& applicationLanguage) = 0;
  virtual UIDRef Get() const = 0;
};

#pragma GCC visibility pop
