// The story objects of the document model (private to it): hyperlinks, paragraph and character
// styles, text variables, tables and anchored-object settings. Their implementations are
// numbered here, apart from the rest of the document model's.
#pragma once

#include <string>

#include "DocumentImpls.h"

namespace host::doc {

enum StoryObjectImplId : uint32 {
  kHyperlinkUtilsImpl = 60400,
  kHyperlinkTableImpl,
  kNewHyperlinkObjectCmdImpl,
};

void RegisterHyperlinkImpls(Registrar& r);

// A name not yet used by the named objects of the list: the name, else the name and " 2", " 3" ...
std::u16string UniqueName(const Model& m, const std::vector<UID>& list, const std::u16string& name);

}  // namespace host::doc
