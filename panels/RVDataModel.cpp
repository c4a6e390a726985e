#include "panels/RVDataModel.h"

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "K2Vector.h"
#include "base/PageItemRecord.h"
#include "base/ImplementationGlue.h"
#include "base/PageItemCollections.h"
#include "base/StringHelpers.h"

namespace {

PMString Plain(const PMString& text) {
  PMString plain(text);
  plain.SetTranslatable(kFalse);
  return plain;
}

// The id list with the id and its "|" appended.
PMString Joined(const PMString& ids, const PMString& id) {
  return ConcatStrings(ConcatStrings(ids, id), PMString("|", kFalse));
}

}  // namespace

PMString RVDataModel::NewGuidText() {
  static std::mt19937_64 generator{std::random_device{}()};
  uint8 bytes[16];
  for (size_t i = 0; i < sizeof bytes; i += 8) {
    const uint64_t value = generator();
    for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8>(value >> (8 * b));
  }
  bytes[6] = static_cast<uint8>((bytes[6] & 0x0F) | 0x40);  // a random (version 4) GUID
  bytes[8] = static_cast<uint8>((bytes[8] & 0x3F) | 0x80);
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0], bytes[1],
                bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return Plain(PMString(text));
}

void RVDataModel::Rebuild(IDocument* document) {
  if (!document) {
    Clear();
    return;
  }
  RebuildFromRecords(CollectLinkedItemRecords(document));
}

void RVDataModel::RebuildFromRecords(const K2Vector<PageItemRecord>& records) {
  Clear();
  std::map<PMString, RVDataNode*> groups;  // group id -> its node
  // Groups whose id the model held already: they still collect their frames' ids.
  std::vector<std::unique_ptr<ProjectTVDataNode>> unkept;
  PMString rootChildIDs;
  for (const PageItemRecord& record : records) {
    const PMString id = Plain(record.GetItemReferenceID());

    auto made = std::make_unique<RVDataNode>();
    RVDataNode* frame = made.get();
    frame->fItemID = Plain(record.GetItemID());
    frame->fName = Plain(record.GetDisplayName());
    frame->fDisplayName = Plain(record.GetDisplayName());
    frame->fFieldName = Plain(record.GetFieldName());
    frame->fItemReferenceID = id;
    frame->fItemReferenceDisplayName = Plain(record.GetItemReferenceDisplayName());
    frame->fRenderingID = Plain(record.GetRenderingID());
    frame->fPageItemType = Plain(record.GetPageItemType());
    frame->fIconId = record.GetIconId();
    frame->fPageItemRef = record.GetPageItemRef();

    if (!Root()) {
      std::unique_ptr<ProjectTVDataNode> root = std::make_unique<RVDataNode>();
      root->fItemID = NewGuidText();
      SetRootNode(root.get());
      Enter(root->fItemID, root);  // the model was emptied: nothing holds the new GUID
    }

    RVDataNode*& group = groups[id];
    if (!group) {
      auto node = std::make_unique<RVDataNode>();
      group = node.get();
      group->fItemID = id;
      group->fName = id;
      group->fItemReferenceID = id;
      const PMString shown = Plain(record.GetItemReferenceDisplayName());
      group->fDisplayName = shown.IsEmpty() ? id : shown;
      group->fParentID = Root()->GetItemID();
      group->fPageItemType = Plain(PMString("Content"));
      std::unique_ptr<ProjectTVDataNode> owned = std::move(node);
      if (!Enter(id, owned)) unkept.push_back(std::move(owned));
      rootChildIDs = Joined(rootChildIDs, id);
    }

    frame->fParentID = id;
    if (Find(frame->fItemID)) frame->fItemID = DuplicateFrameId(frame->fItemID, frame->fPageItemRef);
    group->AppendChildID(Joined(PMString(), frame->fItemID));
    std::unique_ptr<ProjectTVDataNode> owned = std::move(made);
    Enter(frame->fItemID, owned);  // an id taken even so (the same item listed twice) keeps the first
  }
  if (!Root()) return;
  Root()->SetChildIDs(rootChildIDs);
  // Each node lists its loaded children, in the order of its child ids, as a fetched node does.
  std::vector<ProjectTVDataNode*> parents{Root()};
  std::set<const ProjectTVDataNode*> seen{Root()};
  for (size_t i = 0; i < parents.size(); ++i) {
    ProjectTVDataNode* parent = parents[i];
    for (const PMString& id : SplitString(parent->GetChildIDs(), PMString("|", kFalse))) {
      ProjectTVDataNode* child = Find(id);
      if (!child || child->GetParentID() != parent->GetItemID() || !seen.insert(child).second) continue;
      parent->AddChild(*child);
      parents.push_back(child);
    }
  }
}

RVDataNode* RVDataModel::FindReviewNode(const PMString& itemId) const {
  return dynamic_cast<RVDataNode*>(Find(itemId));
}

PMString RVDataModel::DuplicateFrameId(const PMString& itemId, const UIDRef& pageItem) {
  PMString number;
  number.AppendNumber(static_cast<int32>(pageItem.GetUID().Get()));
  return ConcatStrings(ConcatStrings(itemId, PMString("#", kFalse)), number);
}

void RVDataNode::CopyFrom(const ProjectTVDataNode& other) {
  ProjectTVDataNode::CopyFrom(other);
  if (const RVDataNode* node = dynamic_cast<const RVDataNode*>(&other)) {
    fRenderingID = node->fRenderingID;
    fPageItemType = node->fPageItemType;
    fPageItemRef = node->fPageItemRef;
    fIconId = node->fIconId;
  }
}

DEFINE_IMPLEMENTATION_GLUE(RVDataModel)
