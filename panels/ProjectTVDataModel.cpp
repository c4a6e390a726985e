#include "panels/ProjectTVDataModel.h"

#include "plugin/ImplementationGlue.h"

PMString ProjectTVDataModel::GetRootId() const { return fRoot ? fRoot->GetItemID() : PMString(); }

const ProjectTVDataNode* ProjectTVDataModel::GetNode(const PMString& itemId) const {
  auto at = fNodes.find(itemId);
  return at == fNodes.end() ? nullptr : at->second.get();
}

PMString ProjectTVDataModel::GetParentId(const PMString& itemId) const {
  const ProjectTVDataNode* node = GetNode(itemId);
  if (!node) return PMString();
  if (fRoot && node->GetItemID() == fRoot->GetItemID()) return PMString();
  return node->GetParentID();
}

void ProjectTVDataModel::Clear() {
  fRoot = nullptr;
  fNodes.clear();
}

bool ProjectTVDataModel::Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node) {
  if (!node || fNodes.count(itemId) != 0) return false;
  fNodes.emplace(itemId, std::move(node));
  return true;
}

DEFINE_IMPLEMENTATION_GLUE(ProjectTVDataModel)
