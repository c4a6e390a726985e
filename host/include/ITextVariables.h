// Text variables of a document: named texts whose instances stand in stories as one character
// each. The workspace's variable table lists them; the text-variable utility adds a variable and
// inserts instances.
#pragma once

#include "IDTypes.h"
#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// What the utility needs to add a variable: its type (a variable-type class), name and contents.
class AddVariableInfo {
 public:
  explicit AddVariableInfo(ClassID type) : fType(type) {}
  void SetName(const PMString& name) { fName = name; }
  void SetContents(const PMString& contents) { fContents = contents; }
  ClassID GetType() const { return fType; }
  const PMString& GetName() const { return fName; }
  const PMString& GetContents() const { return fContents; }

 private:
  ClassID fType;
  PMString fName;
  PMString fContents;
};

// The text variables of a document, in the order they were added; on the document's workspace.
class ITextVariableTable : public IPMUnknown {
 public:
  enum { kDefaultIID = 707 };  // kTextVariableTableIID
  virtual int32 GetVariableCount() const = 0;
  virtual UID GetNthVariable(int32 index) const = 0;
  virtual UID FindVariable(const PMString& name) const = 0;  // exact name; kInvalidUID none
  virtual PMString GetVariableName(UID variable) const = 0;
  virtual ClassID GetVariableType(UID variable) const = 0;
};

// A variable's text; on the variable. Setting it changes no story text (an instance is one
// character whatever its variable holds).
class ITextVariableText : public IPMUnknown {
 public:
  enum { kDefaultIID = 709 };  // kTextVariableTextIID
  virtual PMString GetText() const = 0;
  virtual void SetText(const PMString& text) = 0;
};

// The variable an instance shows; on an instance (class 51812).
class ITextVariableInstance : public IPMUnknown {
 public:
  enum { kDefaultIID = 4103 };  // kTextVariableInstanceIID
  virtual PMString GetVariableName() const = 0;
  virtual UID GetVariable() const = 0;
};

// Adds variables and inserts instances; on the utility boss.
class ITextVariableUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40503 };  // kTextVariableUtilsIID
  // Adds a variable to the table's document through one command and answers it; a variable of
  // that name already there keeps its UID and takes the type and contents given. kInvalidUID
  // for an empty name or a table of no document.
  virtual UID AddVariable(ITextVariableTable* table, const AddVariableInfo& info) = 0;
  // Replaces the range (start, end) of the story by one instance character of the variable
  // named, through one command; kFailure when the story has no variable of that name or the
  // range is outside its text.
  virtual ErrorCode InsertInstance(const UIDRef& story, int32 start, int32 end, const PMString& variableName) = 0;
};

#pragma GCC visibility pop
