// MTDocumentResponder: answers the document signals. After a new document is made or a document
// is opened as an untitled copy, the copy must not point at the server items of its original:
// the "QuorvaneID" tag of the document, of its page items (visible layers, groups as leaves) and
// of its pages is emptied, and the document and page-item observers are attached. Before a
// document closes they are detached. A saved document reopened for editing keeps its server
// links and gets the same observers, so that its duplicates lose their server ids and its tag
// changes rebuild the review tree.
#pragma once

#include "CResponder.h"

class MTDocumentResponder : public CResponder {
 public:
  explicit MTDocumentResponder(IPMUnknown* boss) : CResponder(boss) {}
  ~MTDocumentResponder() override = default;
  void Respond(ISignalMgr* signalMgr) override;
};
