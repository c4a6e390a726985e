// The XML structure of a document: elements with a tag, ordered attributes and ordered children,
// whose text lives in the structure's backing story. Each element spans a range of that story
// (its children's ranges included); the text between children is the element's own content.
#pragma once

#include <string_view>

#include "IDFile.h"
#include "IPMUnknown.h"
#include "K2Vector.h"
#include "UIDRef.h"
#include "WideString.h"

#pragma GCC visibility push(default)

class IIDXMLElement;

// Names one element: the document's database and the element's UID. The default reference is
// the invalid one (kInvalidXMLReference).
class XMLReference {
 public:
  XMLReference() = default;
  XMLReference(IDataBase* db, UID uid) : fDB(db), fUID(uid) {}
  IDataBase* GetDataBase() const { return fDB; }
  UID GetUID() const { return fUID; }
  bool IsValid() const { return fDB != nullptr && fUID != kInvalidUID; }
  // The element with a reference; null for the invalid reference or an element that is gone.
  IIDXMLElement* Instantiate() const;
  friend bool operator==(const XMLReference& a, const XMLReference& b) { return a.fDB == b.fDB && a.fUID == b.fUID; }
  friend bool operator!=(const XMLReference& a, const XMLReference& b) { return !(a == b); }
  friend bool operator<(const XMLReference& a, const XMLReference& b) {
    return a.fDB != b.fDB ? a.fDB < b.fDB : a.fUID < b.fUID;
  }

 private:
  IDataBase* fDB = nullptr;
  UID fUID = kInvalidUID;
};

extern const XMLReference kInvalidXMLReference;

// One piece of an element's content, in order: a text range of the backing story or a child.
struct XMLContentItem {
  bool isText = false;
  int32 start = 0;   // text: range in the backing story
  int32 length = 0;
  XMLReference child;  // element
};

class IIDXMLElement : public IPMUnknown {
 public:
  enum { kDefaultIID = 40018 };  // kXMLElementIID
  virtual WideString GetTagString() const = 0;
  virtual XMLReference GetXMLReference() const = 0;
  virtual XMLReference GetParent() const = 0;  // invalid for the root
  virtual int32 GetChildCount() const = 0;
  virtual XMLReference GetNthChild(int32 index) const = 0;
  // Attributes in the order they were set; an absent attribute and an empty one are told apart.
  virtual int32 GetAttributeCount() const = 0;
  virtual WideString GetAttributeNameAt(int32 index) const = 0;
  virtual WideString GetAttributeValueAt(int32 index) const = 0;
  virtual bool16 HasAttribute(const WideString& name) const = 0;
  virtual WideString GetAttributeValue(const WideString& name) const = 0;  // "" when absent
  // Whether the element has the attribute named in UTF-8, and its value into *value when it has
  // it (value may be null): one look-up, without a string made for the name.
  virtual bool16 FindAttribute(const char* name, WideString* value) const = 0;
  // Whether the element's tag is the text, without a copy of the tag.
  virtual bool16 HasTag(std::u16string_view tag) const = 0;
  // The backing story and the element's range in it (children included).
  virtual UIDRef GetTextModelRef() const = 0;
  virtual int32 GetTextStart() const = 0;
  virtual int32 GetTextEnd() const = 0;
  // The content in order: text between children, and the children.
  virtual K2Vector<XMLContentItem> GetContent() const = 0;
};

// The options of an XML import (on the import data object), and the document's XML import
// preferences (on the document's workspace): numbered options with integer values.
class IXMLImportOptions : public IPMUnknown {
 public:
  enum { kDefaultIID = 48935 };  // kXMLImportOptionsIID
  // Option 1 set: an import at the structure's root while the root holds no element puts the
  // file's root element in the root's place (a document's whole XML), instead of below it.
  enum { kImportAsRoot = 1 };
  virtual void SetOption(int32 option, int32 value) = 0;
  virtual int32 GetOption(int32 option) const = 0;  // 0 when unset
  virtual int32 GetOptionCount() const = 0;
  virtual void CopyFrom(const IXMLImportOptions* other) = 0;  // adds and replaces the other's options
};

// What an XML import reads and where it puts it (on the import data object, class
// kXMLImportDataBoss); handed to the import command (48909) through its IPointerData.
class IXMLImportData : public IPMUnknown {
 public:
  enum { kDefaultIID = 48992 };  // kXMLImportDataIID
  // parent: the element under which the file's root element goes; the invalid reference means
  // the structure's root element. mode is accepted for the host's signature.
  virtual void Set(IDataBase* db, const IDFile& file, const XMLReference& parent, int32 mode = 0) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual IDFile GetFile() const = 0;
  virtual XMLReference GetParent() const = 0;
  virtual XMLReference GetImported() const = 0;  // the imported element, after the import
  virtual void SetImported(const XMLReference& element) = 0;
};

// An object handed to a command (the import data of the XML import command).
class IPointerData : public IPMUnknown {
 public:
  enum { kDefaultIID = 4120 };  // kPointerDataIID
  // Keeps a reference to the object until replaced or the command goes.
  virtual void Set(IPMUnknown* object) = 0;
  virtual IPMUnknown* Get() const = 0;  // no reference added
};

// The XML structure's elements; on the utility boss. Changes are commands.
class IXMLUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40020 };  // kXMLUtilsIID
  virtual XMLReference GetRootElement(IDataBase* db) const = 0;
  // A new element with the tag, as the child at index of the parent (-1: last); the invalid
  // reference on failure.
  virtual XMLReference CreateElement(const XMLReference& parent, const WideString& tag, int32 index = -1) = 0;
  // Deletes the element with its children and its text.
  virtual ErrorCode DeleteElement(const XMLReference& element) = 0;
  // Sets (adds at the end, or replaces in place) an attribute.
  virtual ErrorCode SetAttribute(const XMLReference& element, const WideString& name, const WideString& value) = 0;
  // Imports the file under the parent (the invalid reference: the root): the file's root element
  // becomes the parent's last child. Text that is only white space between elements is dropped.
  virtual XMLReference ImportFile(const IDFile& file, const XMLReference& parent) = 0;
  // Every element below the element, depth first, in document order (the element itself first).
  virtual K2Vector<XMLReference> Iterate(const XMLReference& element) const = 0;
};

#pragma GCC visibility pop
