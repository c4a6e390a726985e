// The server's item data strings: each line of the input is one CollectDataStringCaller reply.
// Every reply, and every "#"-joined piece of it, is parsed as an ItemDataRecord; then the item
// tree's data model is fed the replies in order (the root's first, then one per server call the
// model makes) and walked, searched, refreshed, reset and pruned.
//
// Invariants: a record holds the fields its string gives by position (DisplayName the Name when
// empty, Rights the number of its field, nothing without an item id) and its string unchanged;
// the model's loaded nodes never form a cycle, the root stays the root while nothing removes it,
// and a removed node is gone; no host failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "K2Vector.h"
#include "PMString.h"
#include "host/Failures.h"
#include "item_trees/ItemDataRecord.h"
#include "item_trees/ItemTreeModel.h"

namespace {

// The text split at every separator, as UTF-16 units.
std::vector<std::u16string> Split(const std::u16string &text, char16_t separator) {
  std::vector<std::u16string> parts(1);
  for (char16_t unit : text) {
    if (unit == separator)
      parts.emplace_back();
    else
      parts.back().push_back(unit);
  }
  return parts;
}

void CheckRecord(const PMString &text) {
  const ItemDataRecord record(text);
  QV_FUZZ_CHECK(record.GetDataString() == text);
  QV_FUZZ_CHECK(!record.GetDataString().IsTranslatable());
  // The fields are the pieces before a ";": the last piece is not one.
  std::vector<std::u16string> fields = Split(text.GetUTF16(), u';');
  fields.pop_back();
  if (fields.empty() || fields[0].empty()) fields.clear();
  const auto field = [&fields](size_t position) {
    return PMString(position < fields.size() ? fields[position] : std::u16string());
  };
  const PMString got[] = {record.GetItemID(),      record.GetName(),      PMString(),
                          record.GetItemType(),    record.GetToolTip(),   record.GetAlternateKey(),
                          record.GetSpare(),       record.GetChildIDs(),  PMString(),
                          record.GetIconName(),    record.GetNote(),      record.GetFieldName(),
                          record.GetItemReferenceID(), record.GetItemReferenceDisplayName(),
                          record.GetSecondaryInfo()};
  for (size_t position = 0; position < sizeof got / sizeof got[0]; ++position) {
    if (position == 2 || position == 8) continue;
    if (got[position] != field(position)) {
      std::fprintf(stderr, "field %zu: got \"%s\", expected \"%s\"\n", position, got[position].GetUTF8String().c_str(),
                   field(position).GetUTF8String().c_str());
      QV_FUZZ_CHECK(got[position] == field(position));
    }
    QV_FUZZ_CHECK(!got[position].IsTranslatable());
  }
  const PMString displayName = field(2).IsEmpty() && fields.size() > 2 ? field(1) : field(2);
  QV_FUZZ_CHECK(record.GetDisplayName() == displayName);
  QV_FUZZ_CHECK(record.GetRights() == (fields.size() > 8 ? field(8).GetAsNumber() : 0));
}

// The server replaced by the input's lines: each call answers the next line, and fails unanswered
// once they are used up.
ItemDataFetch FedReplies(std::vector<PMString> replies) {
  auto next = std::make_shared<size_t>(0);
  return [replies = std::move(replies), next](const PMString &itemIds, bool16, bool16, int32) {
    QV_FUZZ_CHECK(!itemIds.IsEmpty());
    if (*next < replies.size()) return ServiceResult<PMString>(ServiceOutcome(), replies[(*next)++]);
    return ServiceResult<PMString>(ServiceOutcome(CallStatus::kUnanswered), PMString());
  };
}

// Following parent ids from the node never comes back to a node already passed. An empty
// parent id ends the chain: the root's parent is empty, though a reply piece without an item id
// loads a node under the empty id.
void CheckNoCycle(const ItemTreeModel &model, const PMString &itemId) {
  std::set<PMString> passed;
  PMString id = itemId;
  while (const ProjectTVDataNode *node = model.GetNode(id)) {
    if (!passed.insert(id).second) {
      std::fprintf(stderr, "the parents of \"%s\" come back to \"%s\"\n", itemId.GetUTF8String().c_str(),
                   id.GetUTF8String().c_str());
      QV_FUZZ_CHECK(false);
    }
    id = node->GetParentID();
    if (id.IsEmpty()) break;
  }
}

// Walks the tree from the root breadth first, loading children as a tree view does; answers the
// ids met, root first.
std::vector<PMString> Walk(ItemTreeModel &model, const PMString &rootKey) {
  std::vector<PMString> met{rootKey};
  std::set<PMString> seen{rootKey};
  for (size_t next = 0; next < met.size() && met.size() < 2000; ++next) {
    const PMString parent = met[next];
    const int32 count = model.GetChildCount(parent);
    QV_FUZZ_CHECK(count >= 0);
    for (int32 n = 0; n < count; ++n) {
      const PMString child = model.GetNthChildId(parent, n);
      if (child.IsEmpty()) continue;
      // The id may be a stale copy in the parent's children (a node replaced or removed since)
      // and name no loaded node; one that is loaded still leads up without a cycle.
      CheckNoCycle(model, child);
      if (seen.insert(child).second) met.push_back(child);
    }
  }
  return met;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const PMString input(std::string(reinterpret_cast<const char *>(data), size));
  std::vector<PMString> replies;
  for (const std::u16string &line : Split(input.GetUTF16(), u'\n')) {
    const PMString reply(line);
    CheckRecord(reply);
    for (const std::u16string &piece : Split(line, u'#')) CheckRecord(PMString(piece));
    replies.push_back(reply);
  }

  {
    const TreeKind treeKind = static_cast<TreeKind>(size > 0 ? data[0] % 8 : 0);
    ItemTreeModel model(FedReplies(replies));
    const PMString rootKey("root");
    QV_FUZZ_CHECK(model.SetRoot(rootKey, kFalse, kFalse, treeKind).Done());  // the first line answers it
    QV_FUZZ_CHECK(model.GetNode(rootKey) != nullptr);
    const PMString rootId = model.GetRootId();
    QV_FUZZ_CHECK(model.GetParentId(rootKey).IsEmpty());

    std::vector<PMString> met = Walk(model, rootKey);
    QV_FUZZ_CHECK(model.GetRootId() == rootId);
    for (const PMString &id : met) {
      // The search may load and replace nodes: the node's kind is copied first.
      const ProjectTVDataNode *node = model.GetNode(id);
      if (node && !node->GetItemType().IsEmpty()) {
        const ItemKind kind = node->GetItemKind();
        model.HasDescendantOfKind(rootKey, kind);
        for (const PMString &ofKind : model.GetNodeIdsOfKind(kind)) CheckNoCycle(model, ofKind);
      }
    }
    QV_FUZZ_CHECK(model.GetRootId() == rootId);

    // A refreshed node and a reset one load again from the replies left.
    if (met.size() > 1) {
      static_cast<void>(model.RefreshNode(met[1]));  // what it came to is checked by the walk
      model.ResetChildren(met[1]);
      model.GetChildCount(met[1]);
    }
    met = Walk(model, rootKey);
    QV_FUZZ_CHECK(model.GetRootId() == rootId);
    for (const PMString &id : met) CheckNoCycle(model, id);

    // Every other node met is removed, then the rest of the tree is walked once more.
    K2Vector<PMString> removed;
    for (size_t i = 1; i < met.size(); i += 2) removed.push_back(met[i]);
    model.RemoveNodes(removed);
    for (const PMString &id : removed) QV_FUZZ_CHECK(model.GetNode(id) == nullptr);
    for (const PMString &id : Walk(model, rootKey)) CheckNoCycle(model, id);

    model.RemoveNodes(K2Vector<PMString>{rootKey});
    QV_FUZZ_CHECK(model.GetNode(rootKey) == nullptr);
  }

  for (const std::string &failure : host::TakeFailures()) {
    std::fprintf(stderr, "host failure: %s\n", failure.c_str());
    QV_FUZZ_CHECK(false);
  }
  return 0;
}
