// RVTreeviewWidgetMgr: rows of the review tree: row widget 1308, the node's display name as row
// text whether or not a user is logged in, and the node's own icon (IconId of its RVDataNode).
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

constexpr int32 kReviewTreeRowRsrcID = 1308;

class RVTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit RVTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~RVTreeviewWidgetMgr() override = default;

  void RegisterRowStyle() override;
  PMString GetNodeText(const ProjectTVDataNode* node) const override;
  // The icon resource := the IconId of the review node of the id; unchanged for another node.
  void ApplyNodeIcon(IControlView* iconWidget, const PMString& itemId) const override;

 protected:
  // The review tree is built from the document, not from the server: its rows always show text.
  bool RowTextNeedsSession() const override { return false; }
};
