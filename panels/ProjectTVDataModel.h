// ProjectTVDataModel: data model of an item tree: the loaded nodes keyed by item id (in PMString
// order) and the root. Loading nodes from the server arrives with the server-fed trees; until
// then a server-fed tree holds no node and every lookup answers as for a node not loaded.
#pragma once

#include <map>
#include <memory>

#include "CPMUnknown.h"
#include "panels/IProjectTVDataModel.h"
#include "panels/ProjectTVDataNode.h"

class ProjectTVDataModel : public CPMUnknown<IProjectTVDataModel> {
 public:
  explicit ProjectTVDataModel(IPMUnknown* boss) : CPMUnknown<IProjectTVDataModel>(boss) {}
  ~ProjectTVDataModel() override = default;

  PMString GetRootId() const override;
  const ProjectTVDataNode* GetNode(const PMString& itemId) const override;
  PMString GetParentId(const PMString& itemId) const override;
  void Rebuild(IDocument*) override {}
  void Clear() override;
  bool16 IsEmpty() const override { return fNodes.empty() ? kTrue : kFalse; }

 protected:
  // Enters the node under the id unless a node is there already: the model keeps the first node
  // of an id. True when the model took the node (node is then empty); otherwise the caller keeps
  // it.
  bool Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node);
  void SetRoot(ProjectTVDataNode* root) { fRoot = root; }
  ProjectTVDataNode* Root() const { return fRoot; }

 private:
  std::map<PMString, std::unique_ptr<ProjectTVDataNode>> fNodes;
  ProjectTVDataNode* fRoot = nullptr;  // one of fNodes, or null
};
