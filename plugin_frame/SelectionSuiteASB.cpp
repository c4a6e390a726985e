#include "plugin_frame/SelectionSuiteASB.h"

#include <boost/bind/bind.hpp>
#include <boost/function.hpp>

#include "HostIds.h"
#include "ISelection.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "plugin_frame/ImplementationGlue.h"

namespace {

// The concrete suites of the plug-in's interface on the current selection, each with a
// reference that the holder releases.
class ConcreteSuites {
 public:
  explicit ConcreteSuites(const IPMUnknown* abstractSelection) {
    InterfacePtr<IConcreteSuites> concrete(abstractSelection, IConcreteSuites::kDefaultIID);
    if (concrete) fSuites = concrete->QueryConcreteSuites(IID_ISELECTIONSUITE);
  }
  ~ConcreteSuites() {
    for (IPMUnknown* suite : fSuites)
      if (suite) suite->Release();
  }
  ConcreteSuites(const ConcreteSuites&) = delete;
  ConcreteSuites& operator=(const ConcreteSuites&) = delete;

  int32 Count() const { return static_cast<int32>(fSuites.size()); }
  ISelectionSuite* At(int32 index) const { return static_cast<ISelectionSuite*>(fSuites[static_cast<size_t>(index)]); }

 private:
  K2Vector<IPMUnknown*> fSuites;
};

}  // namespace

UIDList SelectionSuiteASB::GetSelectedItems() const {
  ConcreteSuites suites(this);
  if (suites.Count() != 1 || !suites.At(0)) return UIDList();
  return suites.At(0)->GetSelectedItems();
}

bool16 SelectionSuiteASB::IsSelectionEmpty() const {
  ConcreteSuites suites(this);
  const boost::function<bool16(const ISelectionSuite*)> isEmpty =
      boost::bind(&ISelectionSuite::IsSelectionEmpty, boost::placeholders::_1);
  for (int32 i = suites.Count() - 1; i >= 0; --i) {
    const ISelectionSuite* suite = suites.At(i);
    if (suite && isEmpty(suite)) return kTrue;
  }
  return kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(SelectionSuiteASB)
