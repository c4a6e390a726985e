// The layout selection and the selection suites.
//
// The abstract selection (class kAbstractSelectionBoss) is what the selection utilities hand
// out: it carries the host's layout selection suite and the selection manager, and plug-ins add
// their abstract suites to its class. The concrete layout selection (class
// kLayoutSelectionBoss) carries the selected page items and the plug-ins' concrete suites; it is
// a concrete suite of the abstract one only while a document is in front.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class ISelectionManager;

// On the utility boss.
class ISelectionUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 90371 };  // kSelectionUtilsIID
  // The abstract selection's interface (a suite), with a reference; null when it has none.
  virtual IPMUnknown* QuerySuite(PMIID suiteIID) const = 0;
  // The abstract selection's manager, no reference added; null without one.
  virtual ISelectionManager* GetActiveSelection() const = 0;
};

// On the abstract selection.
class ISelectionManager : public IPMUnknown {
 public:
  enum { kDefaultIID = 654 };  // kSelectionManagerIID
  virtual void DeselectAll() = 0;
  // True when the abstract selection has the suite and the current selection a concrete suite of
  // it (a document in front).
  virtual bool16 IsSuiteAvailable(PMIID suiteIID) const = 0;
};

// The host's layout selection suite; on the abstract selection.
class ILayoutSelectionSuite : public IPMUnknown {
 public:
  enum { kDefaultIID = 40021 };  // kLayoutSelectionSuiteIID
  enum Action : int32 { kReplace = 0, kAdd = 1, kRemove = 2 };
  enum ScrollMode : int32 { kDontScroll = 1, kScrollIntoView = 2 };
  // Items of the front document only; the last scroll mode is kept (GetLastScrollMode).
  virtual void SelectPageItems(const UIDList& items, int32 action, int32 scrollMode) = 0;
  virtual int32 GetLastScrollMode() const = 0;
};

// On the abstract selection: its concrete suites of an interface.
class IConcreteSuites : public IPMUnknown {
 public:
  enum { kDefaultIID = 414 };  // kConcreteSuitesIID
  // Each with a reference, which the caller releases.
  virtual K2Vector<IPMUnknown*> QueryConcreteSuites(PMIID suiteIID) const = 0;
};

// On the concrete layout selection: the selected page items of the front document, in the order
// they were selected. The two options are accepted for the host's signature.
class ISelectedItems : public IPMUnknown {
 public:
  enum { kDefaultIID = 383 };  // kSelectedItemsIID
  virtual UIDList GetItems(int32 option1 = 1, int32 option2 = 0) const = 0;
};

#pragma GCC visibility pop
