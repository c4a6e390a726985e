// Paragraph, character, table and cell styles of a document, its font families and the font
// tests. Each kind of style has a manager on the document's workspace (IStyleGroupManager of
// IObjectStyles.h, under its own interface id): find by name, root style. Styles are made by the
// create-style commands, which carry an INewStyleCmdData.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// A style's information: the style it is based on and its next style (kInvalidUID none), its
// name, its style type (0 character, 1 paragraph, 2 table, 3 cell: it must be the type of the
// command's class), a further flag that is kept, not used, and the style group the style sits in
// (kInvalidUID: the top of its kind's list; the stand-in keeps every style there). On the
// create-style and edit-style commands it is what they set; on a style (every paragraph,
// character, table and cell style has it under the same id) it reads the style's own, and the
// setters do nothing: a style changes through the edit-style commands.
class INewStyleCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 536 };  // kNewStyleCmdDataIID
  virtual void SetStyleInfo(UID basedOn, UID nextStyle, const PMString& name, int32 styleType, int32 flag) = 0;
  virtual void SetBasedOn(UID basedOn) = 0;
  virtual void SetNextStyle(UID nextStyle) = 0;
  virtual void SetStyleGroup(UID group) = 0;
  // The flag is accepted for the host's signature.
  virtual void SetName(const PMString& name, bool16 translatable) = 0;
  virtual void SetStyleType(int32 styleType) = 0;
  virtual void SetFlag(bool16 flag) = 0;
  virtual UID GetBasedOn() const = 0;
  virtual UID GetNextStyle() const = 0;
  virtual UID GetStyleGroup() const = 0;
  virtual PMString GetName() const = 0;
  virtual int32 GetStyleType() const = 0;
  virtual bool16 GetFlag() const = 0;
};

// A style's based-on and next style; on every paragraph, character, table and cell style.
class IStyleInfo : public IPMUnknown {
 public:
  enum { kDefaultIID = 40504 };  // kStyleInfoIID
  virtual PMString GetName() const = 0;
  virtual UID GetBasedOn() const = 0;   // kInvalidUID none
  virtual UID GetNextStyle() const = 0;
};

// Table styles made from another by name; on the utility boss.
class ITableStyleUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 131841 };  // kTableStyleUtilsIID
  // A table style named name based on the style named basedOn (none when there is no such
  // style) in the workspace's document. kSuccess; 1 when the name is empty or in use.
  virtual ErrorCode CreateTableStyle(const UIDRef& workspace, const PMString& name, const PMString& basedOn) = 0;
};

// The font families a document uses; on the document's workspace. A family is an object of the
// document named by its family name.
class IFontFamilyList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40501 };  // kFontFamilyListIID
  // The family of that exact name; with addMissing a name the document does not use yet is
  // added (as the host keeps a missing font's family). kInvalidUID otherwise, or for "".
  virtual UID QueryFamily(const PMString& name, bool16 addMissing) = 0;
  virtual int32 GetFamilyCount() const = 0;
  virtual UID GetNthFamily(int32 index) const = 0;
  virtual PMString GetFamilyName(UID family) const = 0;
};

// Yes/no tests of a font face given by its style name alone; on the utility boss.
// Approximation: a face name is bold when it holds "Bold", "Black" or "Heavy", italic when it
// holds "Italic" or "Oblique" (exact case), bold italic when both.
class IFontUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40502 };  // kFontUtilsIID
  virtual bool16 IsBoldFace(const PMString& face) const = 0;
  virtual bool16 IsItalicFace(const PMString& face) const = 0;
  virtual bool16 IsBoldItalicFace(const PMString& face) const = 0;
};

#pragma GCC visibility pop
