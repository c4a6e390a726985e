// MTReplaceResponder: when the content of an image frame is replaced and the frame shows no
// server field, the frame no longer counts as the server's media item: its "QuorvaneFieldname",
// "QuorvaneMediaID" and "ItemReferenceID" tags are emptied through one set-tag command. Frames
// bound to a field, text frames and every other kind keep their tags.
#pragma once

#include "CResponder.h"
#include "plugin_frame/FolionetID.h"

class MTReplaceResponder : public CResponder {
 public:
  explicit MTReplaceResponder(IPMUnknown* boss) : CResponder(boss) {}
  ~MTReplaceResponder() override = default;
  void Respond(ISignalMgr* signalMgr) override;
};
